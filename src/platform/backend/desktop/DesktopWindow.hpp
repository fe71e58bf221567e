#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, the renderer, the fullscreen toggle
// (F11, Alt+Enter) and screenshots (F12, or the automation command).

#include "platform/app/FramePresenter.hpp"
#include "platform/backend/desktop/GlRenderer.hpp"
#include "platform/backend/desktop/PointerCapture.hpp"
#include "platform/backend/desktop/UiRenderer.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {
class SdlInputDevice;
}

namespace platform {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Waits for the display's refresh on each frame (off for timedemos).
    bool vsync = true;
    /// Where F12 saves screenshots.
    std::filesystem::path screenshotDirectory;
    std::string title = "escapade";
};

class DesktopWindow final : public FramePresenter {
public:
    /// Opens the window and checks the OpenGL version; null with `error` (what was found and what
    /// is needed) when that fails.
    static std::unique_ptr<DesktopWindow> open(const WindowOptions& options, std::string& error);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool pollEvents(World& world) override;
    float frameTime(float fixedDt, bool fixedStep) override;
    void present(World& world) override;

    /// Draws the world as it is now and saves the picture as a PNG; false with `error` on failure.
    bool screenshot(World& world, const std::filesystem::path& file, std::string& error);
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    void setFullscreen(bool fullscreen);
    /// Told true when the window is minimised or hidden, false when it is shown again.
    void setBackgroundListener(std::function<void(bool)> listener) { mBackgroundListener = std::move(listener); }
    /// The device that receives the window's input events (owned by the world's input system,
    /// which outlives every poll).
    void setInputDevice(SdlInputDevice* device) { mInput = device; }
    /// Text widths as the window's UI font draws them.
    std::unique_ptr<TextMeasure> makeTextMeasure() const { return mUi->makeTextMeasure(); }
    /// Readies the renderer for the scene just loaded (uploads and first-use shader work), so its
    /// first frames cost what the others do. Called from the world's scene listener.
    void warmUp(World& world);

private:
    DesktopWindow() = default;
    bool savePixels(const std::filesystem::path& file, std::string& error) const;
    void drawFrame(World& world);
    /// Hands the mouse to the view or frees it as the capture policy says.
    void applyPointerCapture();

    SDL_Window* mWindow = nullptr;
    SdlInputDevice* mInput = nullptr;
    PointerCapture mCapture;
    std::function<void(bool)> mBackgroundListener;
    void* mContext = nullptr;
    std::unique_ptr<GlRenderer> mRenderer;
    std::unique_ptr<UiRenderer> mUi;
    WindowOptions mOptions;
    int mWidth = 0;
    int mHeight = 0;
    bool mFullscreen = false;
    bool mScreenshotRequested = false;
    std::chrono::steady_clock::time_point mLastFrame;
    bool mFirstFrame = true;
};

} // namespace platform
