/*
 * Draws the game's 2D DrawList through Dear ImGui on OpenGL 3, and answers text measurements from
 * the same fonts, so layout and drawing agree. init creates the ImGui context, loads one typeface
 * at several sizes and builds the atlas; it must succeed before anything else is used. Text of a
 * given size picks its loaded font through sizeIndex, whether it is measured, laid out as quads or
 * drawn. draw runs one complete ImGui frame per call and keeps the list's order, so later commands
 * cover earlier ones.
 */
#include "platform/backend/desktop/UiRenderer.hpp"

#include "platform/ui/DrawList.hpp"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_internal.h>

#include <cmath>
#include <span>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLineHeight = 1.17f;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

ImU32 toImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Where a shadow or an outline copy of a text is drawn, in units of the effect's distance.
const ImVec2 kShadowOffsets[] = {{1.0f, 1.0f}};
// Eight copies around the text form the outline. With a distance of 2, the first is drawn 2 left
// and 2 up of the real text.
const ImVec2 kOutlineOffsets[] = {{-1.0f, -1.0f}, {0.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 0.0f},
                                  {1.0f, 0.0f},   {-1.0f, 1.0f}, {0.0f, 1.0f},  {1.0f, 1.0f}};

// Lends the renderer's measurements to code that knows only TextMeasure. It keeps a reference, so
// the renderer must outlive it.
class FontMeasure final : public TextMeasure {
public:
    explicit FontMeasure(const UiRenderer& fonts) : mFonts(fonts) {}
    float width(std::string_view line, float fontSize) const override { return mFonts.lineWidth(line, fontSize); }
    float lineHeight(float fontSize) const override { return fontSize * kLineHeight; }

private:
    const UiRenderer& mFonts;
};

} // namespace

// Finds the first loaded size not smaller than the one asked for, so glyphs are shrunk rather than
// enlarged where possible. This relies on kSizes being in ascending order. Were the sizes 16 and
// 32, a request for 20 would give index 1, and so would 40, as nothing larger exists.
std::size_t UiRenderer::sizeIndex(float fontSize) {
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        if (kSizes[i] >= fontSize) {
            return i;
        }
    }
    return kSizes.size() - 1;
}

float UiRenderer::sourceSize(float fontSize) {
    return kSizes[sizeIndex(fontSize)];
}

ImFont* UiRenderer::fontFor(float fontSize) const {
    return mFonts[sizeIndex(fontSize)];
}

float UiRenderer::lineWidth(std::string_view line, float fontSize) const {
    // The huge maximum width and the zero wrap width make ImGui measure the whole text without
    // cutting or wrapping it.
    return fontFor(fontSize)->CalcTextSizeA(fontSize, 1e9f, 0.0f, line.data(), line.data() + line.size()).x;
}

bool UiRenderer::init(std::string& error) {
    IMGUI_CHECKVERSION();
    mContext = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its own settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    for (std::size_t i = 0; i < kSizes.size(); ++i) {
        mFonts[i] = io.Fonts->AddFontFromFileTTF(kFontFile, kSizes[i]);
        if (mFonts[i] == nullptr) {
            error = std::string("the UI font is missing: ") + kFontFile + " (Debian package fonts-dejavu-core)";
            return false;
        }
    }
    // The atlas is made now rather than at the first UI frame: the 3D texts drawn before it need it.
    if (!ImGui_ImplOpenGL3_Init("#version 330 core") || !ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        error = "the UI drawing could not start on this OpenGL context";
        return false;
    }
    return true;
}

// The backend stores the GL texture name in ImGui's texture id; this undoes that cast. The value
// is there only once init has created the device objects.
unsigned UiRenderer::atlasTexture() const {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(ImGui::GetIO().Fonts->TexID));
}

float UiRenderer::lineHeight(float fontSize) const {
    return fontSize * kLineHeight;
}

// Appends one quad per visible glyph to `out`, with positions relative to the start of the line
// and y growing downwards, and returns the total advance. What `out` already holds is kept.
float UiRenderer::layoutLine(std::string_view line, float fontSize, std::vector<GlyphQuad>& out) const {
    const ImFont* font = fontFor(fontSize);
    // Glyph metrics are in the loaded font's size: text of size 24 from a font loaded at 32 is
    // scaled by 0.75.
    const float scale = fontSize / font->FontSize;
    float x = 0.0f;
    const char* p = line.data();
    const char* end = line.data() + line.size();
    while (p < end) {
        unsigned int c = 0;
        const int used = ImTextCharFromUtf8(&c, p, end);
        // At least one byte is consumed each time, so malformed text cannot stall the loop.
        p += used > 0 ? used : 1;
        const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(c));
        if (g == nullptr) {
            continue;
        }
        // A space has no quad but still moves the pen by its advance.
        if (g->Visible != 0) {
            out.push_back({{x + g->X0 * scale, g->Y0 * scale},
                           {x + g->X1 * scale, g->Y1 * scale},
                           {g->U0, g->V0},
                           {g->U1, g->V1}});
        }
        x += g->AdvanceX * scale;
    }
    return x;
}

UiRenderer::~UiRenderer() {
    if (mContext != nullptr) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(mContext);
    }
}

std::unique_ptr<TextMeasure> UiRenderer::makeTextMeasure() const {
    return std::make_unique<FontMeasure>(*this);
}

// `texture` turns a sprite name into a GL texture name; when it returns 0, the rectangle is filled
// with its plain colour.
void UiRenderer::draw(const DrawList& list, int width, int height,
                      const std::function<unsigned(std::string_view)>& texture) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // ImGui expects a positive frame time. Only shapes and text are emitted here, so a fixed value
    // will do.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // The foreground list can be drawn to without opening an ImGui window.
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    for (const DrawCommand& cmd : list.commands()) {
        if (cmd.kind == DrawCommand::Kind::rect) {
            const DrawRect& r = list.rects()[cmd.index];
            dl->PushClipRect(ImVec2(r.clip.x, r.clip.y), ImVec2(r.clip.x + r.clip.width, r.clip.y + r.clip.height),
                             true);
            const ImVec2 a(r.rect.x, r.rect.y);
            const ImVec2 b(r.rect.x + r.rect.width, r.rect.y + r.rect.height);
            const unsigned tex = r.sprite.empty() ? 0u : texture(list.str(r.sprite));
            if (r.fillMethod == FillMethod::radial && r.fillAmount < 1.0f) {
                // A pie slice clockwise from the top.
                const ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
                // Half the diagonal, so the circle reaches the corners: a 30 by 40 rectangle gets
                // a radius of 25. The clip to the rectangle then trims what sticks out.
                const float radius = std::sqrt(r.rect.width * r.rect.width + r.rect.height * r.rect.height) * 0.5f;
                const float start = -kPi * 0.5f;
                dl->PushClipRect(a, b, true);
                // ImGui fills the path as a fan from its first point, so the centre has to come
                // first for slices larger than half.
                dl->PathLineTo(centre);
                // With y growing downwards, increasing angles run clockwise: a fill of 0.25 goes
                // from the top to the right-hand side. A negative fill counts as zero.
                dl->PathArcTo(centre, radius, start, start + 2.0f * kPi * std::max(0.0f, r.fillAmount), 48);
                dl->PathFillConvex(toImColor(r.color));
                dl->PopClipRect();
            } else if (tex != 0) {
                // NOLINTNEXTLINE(performance-no-int-to-ptr): ImGui carries a GL texture name as its texture pointer
                dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex)), a, b,
                             ImVec2(r.uv.x, r.uv.y), ImVec2(r.uv.x + r.uv.width, r.uv.y + r.uv.height),
                             toImColor(r.color));
            } else {
                dl->AddRectFilled(a, b, toImColor(r.color));
            }
            dl->PopClipRect();
        } else {
            const DrawText& t = list.texts()[cmd.index];
            dl->PushClipRect(ImVec2(t.clip.x, t.clip.y), ImVec2(t.clip.x + t.clip.width, t.clip.y + t.clip.height),
                             true);
            const DrawTextRun* runs = list.runsOf(t);
            ImFont* font = fontFor(t.fontSize);
            const std::span<const ImVec2> offsets = t.effect.kind == TextEffectKind::outline ? kOutlineOffsets
                                                    : t.effect.kind == TextEffectKind::shadow
                                                        ? kShadowOffsets
                                                        : std::span<const ImVec2>{};
            // All shadow or outline copies are drawn before the text itself, so the copy of one
            // run cannot cover the letters of its neighbour. Without an effect there are no
            // offsets and the loop does nothing.
            for (const ImVec2 offset : offsets) {
                for (std::uint32_t i = 0; i < t.runCount; ++i) {
                    const DrawTextRun& run = runs[i];
                    const std::string_view s = list.str(run.text);
                    Color shade = t.effect.color;
                    // The effect fades with its run: an effect alpha of 0.5 on a run at 0.4 is
                    // drawn at 0.2.
                    shade.a *= run.color.a;
                    dl->AddText(font, t.fontSize,
                                ImVec2(run.position.x + offset.x * t.effect.distance,
                                       run.position.y + offset.y * t.effect.distance),
                                toImColor(shade), s.data(), s.data() + s.size());
                }
            }
            for (std::uint32_t i = 0; i < t.runCount; ++i) {
                const DrawTextRun& run = runs[i];
                const std::string_view s = list.str(run.text);
                dl->AddText(font, t.fontSize, ImVec2(run.position.x, run.position.y), toImColor(run.color), s.data(),
                            s.data() + s.size());
            }
            dl->PopClipRect();
        }
    }
    // Render closes the frame and prepares the draw data, which the OpenGL backend then submits.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace platform
