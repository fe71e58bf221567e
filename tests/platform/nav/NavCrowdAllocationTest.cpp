// Counts heap allocations made through operator new while a crowd updates. (Detour's own allocator is
// not hooked here: only the nav library itself includes Detour.)

#include "NavTestScenes.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
int gCounting = 0;
long gAllocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (gCounting != 0) {
        ++gAllocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
        gAllocations = 0;
        gCounting = 1;
        for (int frame = 0; frame < 300; ++frame) {
            crowd.update(test::kDt);
            if (frame == 120) {
                crowd.stop(ids[0]);
            }
        }
        gCounting = 0;
        EXPECT_EQ(gAllocations, 0);
    }
}

} // namespace
} // namespace platform::nav
