#pragma once

int check_args(int argc, char** argv);
void print_help();
void print_version();
