// The movie presenter announces frames from its own thread while the main thread hands the
// poll over (a movie starts or stops).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "graphics/MO2DLayerControl.h"

namespace {

TEST(MovieFrame, APollHandedOverIsNeverCalledAgain) {
  auto control = std::make_unique<MO2DLayerControl>();
  std::atomic<bool> stop{false};
  std::atomic<int> calls{0}, callsAfterHandOver{0};
  std::thread presenter([&] {
    while (!stop) control->NotifyMovieFrame();
  });
  for (int movie = 0; movie < 200; ++movie) {
    // The poll's movie player lives as long as the poll is set.
    auto retired = std::make_shared<std::atomic<bool>>(false);
    int before = calls;
    control->SetMoviePoll([retired, &calls, &callsAfterHandOver] {
      ++calls;
      if (*retired) ++callsAfterHandOver;
      return 1;
    });
    while (calls == before) std::this_thread::yield();  // the presenter has polled it
    control->SetMoviePoll(nullptr);
    *retired = true;
  }
  stop = true;
  presenter.join();
  EXPECT_EQ(callsAfterHandOver, 0);
}

}  // namespace
