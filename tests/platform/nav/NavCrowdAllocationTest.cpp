// Counts heap allocations made through operator new while a crowd updates. (Detour's own allocator is
// not hooked here: only the nav library itself includes Detour.)

#include "AllocationCounter.hpp"
#include "NavTestScenes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace platform::nav {
namespace {

TEST(NavCrowdAllocation, update_allocates_nothing) {
    {
        const NavMesh mesh = test::buildOrFail(test::wallSceneGeometry());
        NavCrowd crowd(mesh);
        std::vector<AgentId> ids;
        for (int i = 0; i < 8; ++i) {
            ids.push_back(crowd.addAgent({-6.0f + static_cast<float>(i) * 1.5f, 0, -6}));
            crowd.setDestination(ids.back(), {6.0f - static_cast<float>(i) * 1.5f, 0, 6});
        }
        const long before = ::platform::test::allocationCount();
        for (int frame = 0; frame < 300; ++frame) {
            crowd.update(test::kDt);
            if (frame == 120) {
                crowd.stop(ids[0]);
            }
        }
        EXPECT_EQ(::platform::test::allocationCount() - before, 0);
    }
}

} // namespace
} // namespace platform::nav
