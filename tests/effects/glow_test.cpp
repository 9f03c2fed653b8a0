#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "effects/glow_effect.h"
#include "effects/glow_names.h"
#include "effects/harmonic_object_effect.h"
#include "gfx/extensions.h"
#include "gfx/screen.h"
#include "platform/display.h"
#include "support/gl_readback.h"

namespace {

// A source of known colours: rectangles of the unit square (y down) filled with exact bytes,
// black elsewhere.
struct Patch {
    Rect area;
    Rgba colour;
};

class PatchSource : public Effect {
public:
    explicit PatchSource(std::vector<Patch> patches) : patches_(std::move(patches)) {}

    void render(uint32_t) override {
        setUnitOrtho();
        glDisable(GL_DEPTH_TEST);
        for (const Patch& patch : patches_) {
            glColor4ub(patch.colour[0], patch.colour[1], patch.colour[2], patch.colour[3]);
            drawScreenQuad(patch.area, unitRect);
        }
        glColor4f(1, 1, 1, 1);
        glEnable(GL_DEPTH_TEST);
    }

private:
    std::vector<Patch> patches_;
};

Rgba grey(uint8_t level) {
    return {level, level, level, 255};
}

// A window as the lower slots leave it: cleared to a colour, depth on, blending off.
void prepareWindow(Rgba lowerSlots = {0, 0, 0, 255}) {
    glViewport(0, 0, 640, 480);
    glClearColor(lowerSlots[0] / 255.0f, lowerSlots[1] / 255.0f, lowerSlots[2] / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
}

// Where a point of the source's unit square (y down) shows on the screen: stretched over the
// window and mirrored, so the source's top row lands on GL's bottom row.
Rgba shownAt(float u, float v) {
    return readPixel(static_cast<int>(u * 640), static_cast<int>(v * 480));
}

void send(GlowEffect& glow, uint8_t command, int32_t intParam, float floatParam = 0.0f) {
    TimelineEvent event;
    event.slot = 5;
    event.command = command;
    event.intParam = intParam;
    event.floatParam = floatParam;
    glow.onEvent(event);
}

// With zero step scales each blur pass samples the texel itself eight times: the screen then
// shows the thresholded light unblurred.
void stopBlurring(GlowEffect& glow) {
    glow.stepScaleX = 0;
    glow.stepScaleY = 0;
}

void expectRgbNear(const Rgba& actual, const Rgba& expected, int tolerance, const char* where) {
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(actual[channel], expected[channel], tolerance)
            << where << ", channel " << channel;
    }
}

GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLint textureEnvironment(GLenum name) {
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    return value;
}

// Texturing off on a unit whose stage is back at GL's defaults for the modes the glow sets.
void expectPlainUnit(GLenum unit) {
    glExt.activeTexture(unit);
    SCOPED_TRACE(testing::Message() << "unit " << unit - GL_TEXTURE0_ARB);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    EXPECT_EQ(textureEnvironment(GL_TEXTURE_ENV_MODE), GL_MODULATE);
    EXPECT_EQ(textureEnvironment(GL_COMBINE_RGB_ARB), GL_MODULATE);
    EXPECT_EQ(textureEnvironment(GL_COMBINE_ALPHA_ARB), GL_MODULATE);
    EXPECT_EQ(textureEnvironment(GL_RGB_SCALE_ARB), 1);
    EXPECT_EQ(textureEnvironment(GL_ALPHA_SCALE), 1);
}

// Runs first in this binary: nothing else has taken a program or framebuffer name yet.
TEST(GlowBuild, ABareBuildTakesTheFirstNamesAndClampsItsTargets) {
    const GlowEffect glow;
    expectGlowHoldsTheFirstNames(glow);
    EXPECT_NE(glow.sceneTarget.depth, nullptr);
    EXPECT_EQ(glow.pingTarget.depth, nullptr);
    EXPECT_EQ(glow.glowTarget.depth, nullptr);
    EXPECT_EQ(glow.thresholdTarget.depth, nullptr);
    for (const RenderTarget* target : {&glow.sceneTarget, &glow.thresholdTarget}) {
        EXPECT_EQ(target->width, 512);
        EXPECT_EQ(target->height, 512);
    }
    for (const RenderTarget* target : {&glow.pingTarget, &glow.glowTarget}) {
        EXPECT_EQ(target->width, 256);
        EXPECT_EQ(target->height, 256);
    }
    for (const RenderTarget* target :
         {&glow.sceneTarget, &glow.pingTarget, &glow.glowTarget, &glow.thresholdTarget}) {
        glBindTexture(GL_TEXTURE_2D, target->colourTextureName());
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
            GLint mode = 0;
            glGetTexParameteriv(GL_TEXTURE_2D, wrap, &mode);
            EXPECT_EQ(mode, GL_CLAMP_TO_EDGE) << "framebuffer " << target->fbo;
        }
    }
}

TEST(GlowPrograms, BothTextsCompileOnTheDriver) {
    for (const char* text : {GlowEffect::thresholdProgramText, GlowEffect::blurProgramText}) {
        GpuProgram program;
        program.load(GL_FRAGMENT_PROGRAM_ARB, text);
        EXPECT_EQ(programErrorPosition(), -1) << text;
    }
}

// One blur pass over a single white texel: each of the eight cross offsets receives an eighth
// of it, the texel itself and the unused p.w offset receive nothing.
TEST(GlowPrograms, BlurSpreadsATexelOverItsCross) {
    constexpr int size = 64;
    constexpr int centre = 32;
    RenderTarget dot;
    dot.create(size, size, 0);
    RenderTarget spread;
    spread.create(size, size, 0);
    std::vector<uint8_t> texels(size * size * 4, 0);
    for (int channel = 0; channel < 4; ++channel) {
        texels[(centre * size + centre) * 4 + channel] = 255;
    }
    glBindTexture(GL_TEXTURE_2D, dot.colourTextureName());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());

    GpuProgram blur;
    blur.load(GL_FRAGMENT_PROGRAM_ARB, GlowEffect::blurProgramText);
    ASSERT_EQ(programErrorPosition(), -1);
    blur.bind(GL_FRAGMENT_PROGRAM_ARB);
    glExt.programLocalParameter4f(GL_FRAGMENT_PROGRAM_ARB, 0, 2.0f / size, 3.0f / size, 5.0f / size,
                                  9.0f / size);
    glViewport(0, 0, size, size);
    RenderTarget::drawTargetInto(dot, spread);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);

    ASSERT_TRUE(spread.bind());
    const std::vector<uint8_t> result = readRgba(0, 0, size, size);
    RenderTarget::unbind();
    const std::vector<std::pair<int, int>> lit{{2, 0}, {-2, 0}, {5, 0}, {-5, 0},
                                               {0, 3}, {0, -3}, {0, 5}, {0, -5}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const bool onCross =
                std::find(lit.begin(), lit.end(), std::pair{x - centre, y - centre}) != lit.end();
            const int expected = onCross ? 32 : 0;  // 255 / 8
            ASSERT_NEAR(result[(y * size + x) * 4], expected, 1) << x << ", " << y;
        }
    }
}

// Light = (source - threshold) * gain per channel, clamped; in bytes with the initial values,
// (b - 25.5) * 3.2: 25 and darker give nothing, 107 and brighter saturate.
TEST(GlowThreshold, LightFollowsThresholdAndGain) {
    const std::vector<uint8_t> levels{0, 25, 38, 51, 107, 255};
    struct Case {
        const char* name;
        bool sendParameters;
        float threshold;
        float gain;
        std::vector<uint8_t> light;
    };
    const Case cases[] = {
        {"initial values", false, 0.1f, 3.2f, {0, 0, 40, 82, 255, 255}},
        {"identity", true, 0.0f, 1.0f, {0, 25, 38, 51, 107, 255}},
        {"threshold 0.2, gain 2", true, 0.2f, 2.0f, {0, 0, 0, 0, 112, 255}},
    };
    std::vector<Patch> strips;
    for (size_t i = 0; i < levels.size(); ++i) {
        const float width = 1.0f / levels.size();
        strips.push_back({{i * width, 0, width, 1}, {levels[i], 0, 255, 255}});
    }
    PatchSource source(strips);
    for (const Case& c : cases) {
        prepareWindow();
        GlowEffect glow;
        glow.source = &source;
        stopBlurring(glow);
        send(glow, GlowEffect::drawSourceCode, 0);
        if (c.sendParameters) {
            send(glow, GlowEffect::thresholdCode, 0, c.threshold);
            send(glow, GlowEffect::gainCode, 0, c.gain);
        }
        glow.render(1000);
        for (size_t i = 0; i < levels.size(); ++i) {
            const float middle = (i + 0.5f) / levels.size();
            // Blue 255 saturates in every case; green 0 stays dark.
            expectRgbNear(shownAt(middle, 0.5f), {c.light[i], 0, 255, 255}, 1, c.name);
        }
    }
}

// A grey 38 source gives light 40. The sharp image covers the lower slots; the light is added
// twice per repeat over it, or drawn opaque without it.
TEST(GlowComposite, SharpImageAndLightPerDrawSourceAndRepeats) {
    const Rgba lowerSlots{0, 0, 200, 255};
    struct Case {
        bool drawSource;
        int32_t repeats;
        Rgba shown;
    };
    const Case cases[] = {
        {true, 1, grey(118)}, {true, 0, grey(38)},
        {true, 2, grey(198)}, {true, -3, grey(38)},  // a negative count draws no light
        {false, 1, grey(40)}, {false, 0, lowerSlots},
    };
    PatchSource source({Patch{unitRect, grey(38)}});
    for (const Case& c : cases) {
        prepareWindow(lowerSlots);
        GlowEffect glow;
        glow.source = &source;
        send(glow, GlowEffect::drawSourceCode, c.drawSource ? 1 : 0);
        send(glow, GlowEffect::glowRepeatsCode, c.repeats);
        glow.render(0);
        const std::string name = (c.drawSource ? "with source, repeats " : "light only, repeats ") +
                                 std::to_string(c.repeats);
        expectRgbNear(shownAt(0.5f, 0.5f), c.shown, 4, name.c_str());
    }
}

// Colours ramping across the square in every channel, each at its own rate, so that the sharp
// image and the light between them hold most pairs of levels, saturating sums included.
class RampSource : public Effect {
public:
    void render(uint32_t) override {
        setUnitOrtho();
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glColor4f(0, 0, 0, 0);
        glVertex2f(0, 0);
        glColor4f(1, 0.4f, 0, 1);
        glVertex2f(1, 0);
        glColor4f(1, 1, 1, 1);
        glVertex2f(1, 1);
        glColor4f(0, 0.6f, 1, 0.5f);
        glVertex2f(0, 1);
        glEnd();
        glColor4f(1, 1, 1, 1);
        glEnable(GL_DEPTH_TEST);
    }
};

// The sharp image and the first repeat's light are one draw, and further repeats one additive
// draw each, the light doubled in the texture stage; on the driver that gives every byte that
// the sharp image copied under two additive draws of the light per repeat gives.
TEST(GlowComposite, DoubledLightMatchesTwoAdditiveDraws) {
    RampSource source;
    for (const int32_t repeats : {1, 2}) {
        prepareWindow();
        GlowEffect glow;
        glow.source = &source;
        send(glow, GlowEffect::glowRepeatsCode, repeats);
        glow.render(0);
        const std::vector<uint8_t> shown = readRgba(0, 0, 640, 480);

        prepareWindow();
        RenderTarget::drawTargetToScreen(glow.sceneTarget);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        for (int draw = 0; draw < 2 * repeats; ++draw) {
            RenderTarget::drawTargetToScreen(glow.glowTarget);
        }
        glDisable(GL_BLEND);
        const std::vector<uint8_t> reference = readRgba(0, 0, 640, 480);
        EXPECT_EQ(shown, reference) << repeats << " repeats";
        EXPECT_GT(std::count(shown.begin(), shown.end(), uint8_t{255}), 1000) << "saturated";
    }
}

TEST(GlowComposite, SharpImageIsMirroredTopToBottom) {
    prepareWindow();
    PatchSource source({Patch{{0, 0, 0.5f, 0.5f}, {255, 0, 0, 255}}});  // the source's top-left
    GlowEffect glow;
    glow.source = &source;
    send(glow, GlowEffect::glowRepeatsCode, 0);
    glow.render(0);
    expectRgbNear(readPixel(100, 100), {255, 0, 0, 255}, 0, "the screen's bottom-left");
    expectRgbNear(readPixel(100, 380), {0, 0, 0, 255}, 0, "top-left");
    expectRgbNear(readPixel(540, 100), {0, 0, 0, 255}, 0, "bottom-right");
}

// The passes reach 2 * 3 * (1.5 + 3.5 + 7.5 + 15.5) = 168 texels of the source from a bright
// part, plus a texel of the light's linear filtering (two of the source's) per pass.
TEST(GlowBlur, LightHaloesBrightPartsWithinItsReach) {
    prepareWindow();
    PatchSource source({Patch{{0.4375f, 0.4375f, 0.125f, 0.125f}, grey(255)}});  // texels 224-287
    GlowEffect glow;
    glow.source = &source;
    send(glow, GlowEffect::drawSourceCode, 0);
    glow.render(0);
    const float texel = 1.0f / 512;
    EXPECT_GT(shownAt(0.5f, 0.5f)[0], 0);
    EXPECT_GT(shownAt(0.5625f + 20 * texel, 0.5f)[0], 0);
    EXPECT_GT(shownAt(0.5f, 0.4375f - 20 * texel)[1], 0);
    EXPECT_EQ(shownAt(0.5625f + 190 * texel, 0.5f)[0], 0);
    EXPECT_EQ(shownAt(20 * texel, 20 * texel)[0], 0);
}

// Without a source the passes run again, at the targets' size, on what the scene target holds.
TEST(GlowSource, NullSourceReusesTheLastSceneImage) {
    prepareWindow();
    PatchSource source({Patch{{0, 0, 0.5f, 1}, grey(51)}});  // the left half
    GlowEffect glow;
    glow.source = &source;
    stopBlurring(glow);
    send(glow, GlowEffect::drawSourceCode, 0);
    glow.render(0);
    expectRgbNear(shownAt(0.25f, 0.5f), grey(82), 1, "with the source");

    glow.source = nullptr;
    send(glow, GlowEffect::thresholdCode, 0, 0.0f);
    send(glow, GlowEffect::gainCode, 0, 1.0f);
    prepareWindow();
    glow.render(40);
    expectRgbNear(shownAt(0.05f, 0.05f), grey(51), 1, "left, bottom");
    expectRgbNear(shownAt(0.48f, 0.95f), grey(51), 1, "left of the edge");
    expectRgbNear(shownAt(0.52f, 0.5f), grey(0), 1, "right of the edge");
    expectRgbNear(shownAt(0.95f, 0.95f), grey(0), 1, "right, top");
}

// drawSource true leaves blending off and depth on whatever it found; false leaves both as
// found. Lighting ends off, both texture units plain with unit 0 active, the window's viewport
// and framebuffer are back.
TEST(GlowState, LeavesTheStateAsTheScreenEffectsDo) {
    struct Case {
        bool drawSource;
        bool blendFound;
        bool blendLeft;
    };
    PatchSource source({Patch{unitRect, grey(200)}});
    for (const Case c : {Case{true, true, false}, Case{true, false, false}, Case{false, true, true},
                         Case{false, false, false}}) {
        prepareWindow();
        glViewport(10, 20, 600, 400);
        glEnable(GL_LIGHTING);
        if (c.blendFound) {
            glEnable(GL_BLEND);
        }
        GlowEffect glow;
        glow.source = &source;
        send(glow, GlowEffect::drawSourceCode, c.drawSource ? 1 : 0);
        glow.render(0);
        SCOPED_TRACE(testing::Message()
                     << "drawSource " << c.drawSource << ", blending found " << c.blendFound);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blendLeft ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
        EXPECT_EQ(integerState(GL_DEPTH_WRITEMASK), GL_TRUE);
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB), GL_FALSE);
        EXPECT_EQ(integerState(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
        expectPlainUnit(GL_TEXTURE1_ARB);
        expectPlainUnit(GL_TEXTURE0_ARB);
        EXPECT_EQ(integerState(GL_FRAMEBUFFER_BINDING_EXT),
                  static_cast<GLint>(platform::screenFramebuffer()));
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        EXPECT_EQ(viewport, (std::array<GLint, 4>{10, 20, 600, 400}));
        glDisable(GL_BLEND);
    }
}

// The light blurred at a quarter of the source's texels against one blurred at its full size,
// over the show's own glow section: the harmonic object, the script's parameters (71783 ms is
// where thresholding the source's texels four at a time would have gone past 16 levels). No
// pixel of the screen may differ by more than 16 levels in any channel; llvmpipe and softpipe
// disagree by more than that on up to 3 pixels of such frames.
TEST(GlowLight, AQuarterSizeBlurKeepsTheShowsGlowWithinSixteenLevels) {
    HarmonicObjectEffect object;
    GlowEffect reduced;
    GlowEffect full(GlowEffect::targetSize);
    ASSERT_EQ(reduced.glowTarget.width, GlowEffect::targetSize / 2);
    auto frameAt = [&object](GlowEffect& glow, uint32_t timeMs) {
        prepareWindow();
        glow.source = &object;
        glow.render(timeMs);
        return readRgba(0, 0, 640, 480);
    };
    int differing = 0;
    for (const uint32_t timeMs : {67000u, 69500u, 71783u, 74500u, 77000u}) {
        const std::vector<uint8_t> expected = frameAt(full, timeMs);
        const std::vector<uint8_t> actual = frameAt(reduced, timeMs);
        int largest = 0;
        for (size_t i = 0; i < expected.size(); i += 4) {
            for (size_t channel = 0; channel < 3; ++channel) {
                largest = std::max(largest, std::abs(expected[i + channel] - actual[i + channel]));
            }
            differing += expected[i] != actual[i] ? 1 : 0;
        }
        EXPECT_LE(largest, 16) << "at " << timeMs << " ms";
    }
    // The two lights are not the same picture: the comparison has something to find.
    EXPECT_GT(differing, 0);
}

}  // namespace
