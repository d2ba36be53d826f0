// A step of play allocates nothing: the frame is the hot path, and an
// allocation there costs time the frame does not have and, over a long
// session, scatters the heap. This binary counts every operator new of the
// process, so it holds only these tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "collision.h"
#include "face.h"
#include "object_fixture.h"
#include "pipes.h"
#include "run.h"
#include "update.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> news{0};

void count() {
  if (counting.load(std::memory_order_relaxed)) news.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
  count();
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* allocate_aligned(std::size_t size, std::align_val_t align) {
  count();
  const std::size_t a = static_cast<std::size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

template <typename Allocate>
void* without_throwing(Allocate allocate_it) noexcept {
  try {
    return allocate_it();
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

// Every form of new and delete, so that what one allocates the other frees
// (the sanitizers check that they match), and so that the libraries' news
// are counted too.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocate_aligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return without_throwing([=] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return without_throwing([=] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return without_throwing([=] { return allocate_aligned(size, align); });
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return without_throwing([=] { return allocate_aligned(size, align); });
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using StepAllocations = ObjectTest;

// The operator news of `steps` steps of the game, leaving out the steps
// that score: a point makes the score's digits again, text that changed.
template <typename Before>
long news_over_steps(int steps, Before before) {
  long total = 0;
  for (int i = 0; i < steps; ++i) {
    before();
    const int score = gHud->get_score();
    news = 0;
    counting = true;
    update();
    counting = false;
    if (gHud->get_score() == score) total += news;
  }
  return total;
}

// The face held in the middle of the gap it is about to pass, so it flies
// through pair after pair: the run goes on, pipes come and go and score.
void steer_through_gaps() {
  for (const PipeStruct& p : gPipes->get_pairs()) {
    if (p.top.x + p.top.w < gFace->get_pos_x()) continue;
    const int gap_middle = (p.top.y + p.top.h + p.bottom.y) / 2;
    gFace->set_position(gFace->get_pos_x(), gap_middle - gFace->get_height() / 2);
    break;
  }
  gFace->set_lift(0);
}

TEST_F(StepAllocations, FlyingThroughPipesAllocatesNothing) {
  srand(3);
  ASSERT_TRUE(load_objects());
  tap_space_frames();
  ASSERT_EQ(run_state(), RUN_FLYING);
  // The pipes' lead-in, then several pairs all the way across.
  EXPECT_EQ(news_over_steps(1500, steer_through_gaps), 0);
  EXPECT_TRUE(gFace->is_alive());
  EXPECT_GE(gHud->get_score(), 3) << "the face passed too few pipes for the count to mean much";
  ASSERT_FALSE(gPipes->get_pairs().empty());

  // A step in which the face's box overlaps a pipe's while its picture does
  // not: the pixel test runs, and the face lives. Its box's lower right
  // corner just inside the lower cap's upper left one, nothing moving.
  const PipeStruct& pair = gPipes->get_pairs().front();
  SDL_Rect rects[4];
  ASSERT_TRUE(gPipes->pair_colliders(pair, rects));
  SDL_Rect& cap = rects[2];
  auto corner_on_cap = [&] {
    gMoveSpeed = 0;
    gFace->set_position(cap.x - gFace->get_width() + 2, cap.y - gFace->get_height() + 2);
    gFace->set_lift(0);
  };
  EXPECT_EQ(news_over_steps(1, corner_on_cap), 0);
  SDL_Rect face_box = {gFace->get_pos_x(), gFace->get_pos_y(), gFace->get_width(), gFace->get_height()};
  EXPECT_TRUE(check_collision_box(face_box, cap)) << "the pixel test was not reached";
  EXPECT_TRUE(gFace->is_alive());
}

}  // namespace
