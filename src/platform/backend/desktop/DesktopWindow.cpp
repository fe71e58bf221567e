/*
 * Opens an SDL window with an OpenGL context and runs the desktop side of a frame. pollEvents
 * refreshes the pixel size, passes events to the input device and acts on those meant for the
 * window; present then builds the UI, draws the world with the UI over it, saves a requested
 * screenshot and swaps the buffers. The 3D renderer and the UI renderer live inside the context,
 * so they are made after it and destroyed before it. The size in mWidth and mHeight is in real
 * pixels and is shared by drawing, reading back and input.
 */
#include "platform/backend/desktop/DesktopWindow.hpp"

#include "platform/backend/desktop/SdlInputDevice.hpp"
#include "platform/core/FileWrite.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Paths.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace platform {

namespace {

std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s != nullptr ? s : "unknown";
}

} // namespace

// Works in the order SDL and GL need: video, attributes, window, context, then the renderers.
// After the window object exists, a failure just returns null, and the destructor releases
// whatever had been made by then.
std::unique_ptr<DesktopWindow> DesktopWindow::open(const WindowOptions& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = fmt::format("cannot open a window: {} (is a display available? try --headless)", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when the window and context are created, so setting them later
    // would have no effect on this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    auto window = std::unique_ptr<DesktopWindow>(new DesktopWindow());
    window->mOptions = options;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window->mWindow = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(64, options.width), std::max(64, options.height), flags);
    if (window->mWindow == nullptr) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    window->mContext = SDL_GL_CreateContext(window->mWindow);
    if (window->mContext == nullptr) {
        error = fmt::format("OpenGL 3.3 core is needed, but no such context could be made ({})", SDL_GetError());
        return nullptr;
    }
    // Needs the context that SDL_GL_CreateContext has just made current. The version comes as ten
    // times the major number plus the minor one, so 33 stands for 3.3 and 21 splits into 2 and 1
    // for the message.
    const int version = epoxy_gl_version();
    if (version < 33) {
        error = fmt::format("OpenGL 3.3 core is needed; this system offers OpenGL {}.{} ({})", version / 10,
                            version % 10, glString(GL_RENDERER));
        return nullptr;
    }
    const std::string renderer = glString(GL_RENDERER);
    log::info("OpenGL {} on {} ({})", glString(GL_VERSION), renderer, glString(GL_VENDOR));
    if (GlRenderer::isSoftwareRenderer(renderer)) {
        log::warning("OpenGL runs in software ({}): expect a low frame rate", renderer);
    }
    // Acts on the current context, so it has to follow the context's creation.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    window->mRenderer = std::make_unique<GlRenderer>();
    if (!window->mRenderer->init(false, contentDirectory() / "shaders", error)) {
        error = "the renderer's shaders did not build: " + error;
        return nullptr;
    }
    window->mUi = std::make_unique<UiRenderer>();
    if (!window->mUi->init(error)) {
        return nullptr;
    }
    window->mFullscreen = options.fullscreen;
    // Later focus events report changes; the state the window opens with is read here once.
    window->mCapture.setFocused((SDL_GetWindowFlags(window->mWindow) & SDL_WINDOW_INPUT_FOCUS) != 0);
    SDL_GL_GetDrawableSize(window->mWindow, &window->mWidth, &window->mHeight);
    return window;
}

DesktopWindow::~DesktopWindow() {
    if (mContext != nullptr) {
        // The renderer's GL objects go before the context that owns them.
        mUi.reset();
        mRenderer.reset();
        SDL_GL_DeleteContext(mContext);
    }
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
    }
    // Pairs with SDL_Init in open, and also runs for a window that open gave up on half way.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopWindow::setFullscreen(bool fullscreen) {
    mFullscreen = fullscreen;
    SDL_SetWindowFullscreen(mWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Returns false as soon as a quit event is met, leaving later events in the queue. The size goes
// to the input device and the UI before the events are handled, so that these work with the
// current surface.
bool DesktopWindow::pollEvents(World& world) {
    SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
    if (mInput != nullptr) {
        mInput->setSurfaceSize(mWidth, mHeight);
    }
    if (UiSystem* ui = world.system<UiSystem>()) {
        int logicalWidth = 0;
        SDL_GetWindowSize(mWindow, &logicalWidth, nullptr);
        // The UI scale is real pixels per logical one: 2560 pixels in a window 1280 wide give 2. A
        // width of 0 falls back to 1 instead of dividing by it.
        ui->setScreen(Screen{mWidth, mHeight,
                             logicalWidth > 0 ? static_cast<float>(mWidth) / static_cast<float>(logicalWidth) : 1.0f});
    }
    // The game's wish as its last frame left it; no full-screen advert lets the view keep the mouse.
    const InputSystem* input = world.system<InputSystem>();
    const UiSystem* ui = world.system<UiSystem>();
    mCapture.setWanted(input != nullptr && input->pointerCaptureWanted() && (ui == nullptr || !ui->overlayCovers()));
    applyPointerCapture();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // The device sees each polled event first, including the keys that the window itself acts
        // on below.
        if (mInput != nullptr) {
            mInput->handle(e);
        }
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (mBackgroundListener) {
                    mBackgroundListener(true); // before the pause handlers, which may ask
                }
                world.dispatchApplicationPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                if (mBackgroundListener) {
                    mBackgroundListener(false); // before the pause handlers, which may ask
                }
                world.dispatchApplicationPause(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                mCapture.setFocused(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                applyPointerCapture();
            }
            break;
        case SDL_KEYDOWN:
            // The repeat test makes a held key toggle once rather than flip the mode for as long
            // as it is down.
            if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_F11 ||
                                      (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
                setFullscreen(!mFullscreen);
            } else if (e.key.repeat == 0 && e.key.keysym.sym == SDLK_F12) {
                // Only a note: the picture is read in present, where a finished frame lies in the
                // back buffer.
                mScreenshotRequested = true;
            } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                mCapture.escape();
                applyPointerCapture();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                mCapture.click();
                applyPointerCapture();
            }
            break;
        default:
            break;
        }
    }
    return true;
}

// Compares before it calls, so it can follow every change to mCapture at no cost when the outcome
// is the same. Without an input device the policy is kept but nothing is captured.
void DesktopWindow::applyPointerCapture() {
    if (mInput != nullptr && mInput->pointerCaptured() != mCapture.captured()) {
        mInput->setPointerCaptured(mCapture.captured());
    }
}

float DesktopWindow::frameTime(float fixedDt, bool fixedStep) {
    const auto now = std::chrono::steady_clock::now();
    // The first frame has no earlier time to measure from, so it counts as one fixed step.
    const float real = mFirstFrame ? fixedDt : std::chrono::duration<float>(now - mLastFrame).count();
    mFirstFrame = false;
    mLastFrame = now;
    // A long stall is cut to a tenth of a second: after a 2 s pause the game still advances by 0.1
    // s.
    return fixedStep ? fixedDt : std::clamp(real, 0.0f, 0.1f);
}

void DesktopWindow::warmUp(World& world) {
    // Reads the size itself, since it may run before the first poll has set it.
    SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
    mRenderer->warmUp(world, mWidth, mHeight, mUi.get());
}

// The UI goes on top of the finished 3D view. Its sprites are looked up in the renderer's texture
// cache, so both share the same GL textures.
void DesktopWindow::drawFrame(World& world) {
    mRenderer->render(world, mWidth, mHeight, mUi.get());
    if (UiSystem* ui = world.system<UiSystem>()) {
        mUi->draw(ui->drawList(), mWidth, mHeight,
                  [this](std::string_view sprite) { return mRenderer->texture(sprite); });
    }
}

void DesktopWindow::present(World& world) {
    SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
    // Runs before drawFrame because that is where this frame's UI draw list gets its content.
    world.dispatchGui();
    drawFrame(world);
    if (mScreenshotRequested) {
        // Cleared before the attempt, so a failed save is reported once and not tried again every
        // frame.
        mScreenshotRequested = false;
        const std::time_t t = std::time(nullptr);
        std::tm tm{};
        gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &tm);
        const std::filesystem::path file = mOptions.screenshotDirectory / fmt::format("escapade-{}.png", stamp);
        std::string error;
        // Has to come before the swap: afterwards the content of the back buffer is undefined.
        if (savePixels(file, error)) {
            log::info("screenshot saved to {}", file.string());
        } else {
            log::error("screenshot not saved: {}", error);
        }
    }
    SDL_GL_SwapWindow(mWindow);
}

bool DesktopWindow::savePixels(const std::filesystem::path& file, std::string& error) const {
    if (mWidth <= 0 || mHeight <= 0) {
        error = "the window has no pixels yet";
        return false;
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 3);
    // Rows are read without padding. With GL's default alignment of 4, a picture 1366 wide would
    // have rows of 4100 bytes instead of 4098 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::error_code ec;
    if (file.has_parent_path()) {
        // The error code overload does not throw; if the directory cannot be made, the write at
        // the end fails and reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // GL rows go bottom to top; PNG rows top to bottom. Encoded in memory, then written with
    // every step checked: stb's own file writing ignores a failed write (a full disk).
    stbi_flip_vertically_on_write(1);
    std::string png;
    // The encoder may hand over its output in several pieces, which are joined here in order.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_png_to_func(append, &png, mWidth, mHeight, 3, rgb.data(), mWidth * 3) == 0) {
        error = fmt::format("cannot encode {} as PNG", file.string());
        return false;
    }
    return writeWholeFile(file, png, error);
}

// Draws a frame without dispatching the GUI or swapping, so it uses the UI list as it stands and
// what the window shows is left alone.
bool DesktopWindow::screenshot(World& world, const std::filesystem::path& file, std::string& error) {
    SDL_GL_GetDrawableSize(mWindow, &mWidth, &mHeight);
    drawFrame(world);
    return savePixels(file, error);
}

} // namespace platform
