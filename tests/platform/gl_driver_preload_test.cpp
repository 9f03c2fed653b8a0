#include "platform/egl/gl_driver_preload.h"

#include <gtest/gtest.h>
#include <link.h>

#include <set>
#include <string>

#include "platform/display.h"

namespace {

// The paths of the shared objects mapped into the process.
std::set<std::string> loadedObjects() {
    std::set<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            static_cast<std::set<std::string>*>(found)->insert(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

// This binary opens no display before the test, so the preload is what loads the driver.
TEST(GlDriverPreload, LoadsEverythingThatAContextThenNeeds) {
    const std::set<std::string> before = loadedObjects();
    platform::GlDriverPreload preload;
    preload.finish();
    const std::set<std::string> preloaded = loadedObjects();
    EXPECT_GT(preloaded.size(), before.size());

    ASSERT_TRUE(platform::createGlWindow({64, 64, 32, platform::DisplayMode::Headless}))
        << platform::displayError();
    for (const std::string& name : loadedObjects()) {
        EXPECT_TRUE(preloaded.count(name)) << name << " was loaded only for the context";
    }
    platform::destroyGlWindow();
}

}  // namespace
