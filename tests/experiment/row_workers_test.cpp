// The kept threads that help render pictures: every picture gets exactly the helpers it asks
// for, however the numbers change from picture to picture, and two callers at once do not mix
// their pictures.
#include "experiment/row_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace relcam {
namespace {

TEST(RowWorkers, EveryPictureGetsTheHelpersItAsksFor) {
    for (const int helpers : {0, 3, 1, 4, 0, 2, 2}) {
        std::atomic<int> calls{0};
        RunOnRowWorkers(helpers, [&] { ++calls; });
        EXPECT_EQ(calls.load(), helpers + 1) << helpers << " helpers";
    }
}

TEST(RowWorkers, TwoCallersAtOnceRunTheirPicturesOneAfterTheOther) {
    std::atomic<int> inside{0}, most{0}, calls{0};
    const auto picture = [&] {
        for (int i = 0; i < 50; ++i) {
            RunOnRowWorkers(2, [&] {
                const int now = ++inside;
                int seen = most.load();
                while (now > seen && !most.compare_exchange_weak(seen, now)) {
                }
                ++calls;
                --inside;
            });
        }
    };
    std::thread other(picture);
    picture();
    other.join();
    EXPECT_EQ(calls.load(), 2 * 50 * 3);
    EXPECT_LE(most.load(), 3);  // never more than one picture's three threads at once
}

}  // namespace
}  // namespace relcam
