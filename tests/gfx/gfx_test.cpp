#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gfx/extensions.h"
#include "gfx/gpu_program.h"
#include "gfx/render_target.h"
#include "gfx/screen.h"
#include "platform/display.h"
#include "support/gl_readback.h"
#include "support/recording_effect.h"

namespace {

// The framebuffer that stands for the window: 0, or the off-screen display's own.
GLint screenFramebuffer() {
    return static_cast<GLint>(platform::screenFramebuffer());
}

GLint boundFramebuffer() {
    GLint name = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &name);
    return name;
}

std::array<GLint, 4> viewport() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_VIEWPORT, box.data());
    return box;
}

// A 2x2 RGBA texture: red top-left, green top-right, blue bottom-left, white bottom-right when
// row 0 of the data is taken as the top, as the unit quads lay it out.
Texture quadrantTexture() {
    Texture texture(2, 2, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

void resetState() {
    glViewport(0, 0, 640, 480);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

const char* trivialFragmentProgram = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";

// Runs first in this binary: names come from process-wide counters starting at 1.
TEST(GpuNames, ProgramsAndFramebuffersCountFromOne) {
    GpuProgram fragment;
    fragment.load(GL_FRAGMENT_PROGRAM_ARB, trivialFragmentProgram);
    EXPECT_EQ(programErrorPosition(), -1);
    GpuProgram vertex;
    vertex.load(GL_VERTEX_PROGRAM_ARB, "!!ARBvp1.0\nMOV result.position, vertex.position;\nEND\n");
    EXPECT_EQ(programErrorPosition(), -1);
    EXPECT_EQ(fragment.glName, 1u);
    EXPECT_EQ(vertex.glName, 2u);
    EXPECT_TRUE(fragment.loaded);

    RenderTarget first;
    first.create(16, 16, 0);
    RenderTarget second;
    second.create(16, 16, RenderTarget::withDepth);
    EXPECT_EQ(first.fbo, 1u);
    EXPECT_EQ(second.fbo, 2u);
    EXPECT_EQ(first.depth, nullptr);
    ASSERT_NE(second.depth, nullptr);
    EXPECT_EQ(second.depth->bitsPerPixel, 0);
    EXPECT_EQ(first.colour->bitsPerPixel, 32);
    EXPECT_EQ(boundFramebuffer(), screenFramebuffer());
    const auto checkStatus = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(
        platform::getProcAddress("glCheckFramebufferStatusEXT"));
    for (const RenderTarget* target : {&first, &second}) {
        glExt.bindFramebuffer(GL_FRAMEBUFFER_EXT, target->fbo);
        EXPECT_EQ(checkStatus(GL_FRAMEBUFFER_EXT), GLenum(GL_FRAMEBUFFER_COMPLETE_EXT));
    }
    glExt.bindFramebuffer(GL_FRAMEBUFFER_EXT, screenFramebuffer());
}

TEST(RenderTargetStack, NestedBindsUnwindToTheWindow) {
    RenderTarget a;
    a.create(8, 8, 0);
    RenderTarget b;
    b.create(8, 8, 0);
    RenderTarget::unbind();  // empty stack: the window, depth stays 0
    EXPECT_EQ(boundFramebuffer(), screenFramebuffer());
    EXPECT_EQ(RenderTarget::nestingDepth(), 0);

    ASSERT_TRUE(a.bind());
    ASSERT_TRUE(b.bind());
    EXPECT_EQ(boundFramebuffer(), GLint(b.fbo));
    RenderTarget::unbind();
    EXPECT_EQ(boundFramebuffer(), GLint(a.fbo));
    RenderTarget::unbind();
    EXPECT_EQ(boundFramebuffer(), screenFramebuffer());
    EXPECT_EQ(RenderTarget::nestingDepth(), 0);
}

TEST(RenderTargetStack, ABindBeyondThirtyTwoIsRefused) {
    RenderTarget target;
    target.create(8, 8, 0);
    for (int i = 0; i < RenderTarget::maxNesting; ++i) {
        ASSERT_TRUE(target.bind());
    }
    EXPECT_FALSE(target.bind());
    EXPECT_EQ(RenderTarget::nestingDepth(), RenderTarget::maxNesting);
    for (int i = 0; i < RenderTarget::maxNesting; ++i) {
        RenderTarget::unbind();
    }
    EXPECT_EQ(RenderTarget::nestingDepth(), 0);
    EXPECT_EQ(boundFramebuffer(), screenFramebuffer());
}

TEST(RenderTargetStack, MissingColourTextureHasNoName) {
    RenderTarget never;
    EXPECT_EQ(never.colourTextureName(), 0xFFFFFFFFu);
}

TEST(RenderEffectInto, NullEffectTouchesNothing) {
    resetState();
    glViewport(10, 20, 30, 40);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderTarget target;
    target.create(32, 32, 0);
    RenderTarget::renderEffectInto(target, 5, nullptr);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{10, 20, 30, 40}));
    EXPECT_EQ(boundFramebuffer(), screenFramebuffer());
    EXPECT_EQ(readPixel(15, 25), (Rgba{0, 255, 0, 255}));
}

TEST(RenderEffectInto, RendersIntoTheTargetAndLeavesItsViewport) {
    resetState();
    std::vector<std::string> log;
    RecordingEffect effect("fx", log);
    RenderTarget target;
    target.create(64, 32, 0);
    RenderTarget::renderEffectInto(target, 77, &effect);
    EXPECT_EQ(log, (std::vector<std::string>{"fx render 77"}));
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 64, 32}));
    EXPECT_EQ(boundFramebuffer(), screenFramebuffer());
}

TEST(ScreenQuads, PixelQuadStandsOnTheBottomEdge) {
    struct Case {
        float y;
        int firstRowFromTop;  // in window rows counted from the top
    };
    for (const Case c : {Case{0, 224}, Case{-70, 154}}) {
        resetState();
        setPixelOrtho();
        glColor4f(1, 1, 1, 1);
        drawPixelQuad(0, c.y, 256, 256);
        // GL rows count from the bottom: window row r from the top is GL row 479 - r.
        const int top = c.firstRowFromTop;
        const int bottom = top + 255;
        EXPECT_EQ(readPixel(0, 479 - top)[0], 255) << c.y;
        EXPECT_EQ(readPixel(0, 480 - top)[0], 0) << c.y;
        EXPECT_EQ(readPixel(255, 479 - bottom)[0], 255) << c.y;
        EXPECT_EQ(readPixel(256, 479 - top)[0], 0) << c.y;
        if (bottom < 479) {
            EXPECT_EQ(readPixel(0, 478 - bottom)[0], 0) << c.y;
        }
    }
}

TEST(ScreenQuads, UnitQuadPutsTextureOriginTopLeft) {
    resetState();
    const Texture texture = quadrantTexture();
    setUnitOrtho();
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glEnable(GL_TEXTURE_2D);
    drawScreenQuad(unitRect, unitRect);
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(readPixel(10, 470), (Rgba{255, 0, 0, 255}));   // top-left: texel (0, 0)
    EXPECT_EQ(readPixel(630, 470), (Rgba{0, 255, 0, 255}));  // top-right
    EXPECT_EQ(readPixel(10, 10), (Rgba{0, 0, 255, 255}));    // bottom-left
    EXPECT_EQ(readPixel(630, 10), (Rgba{255, 255, 255, 255}));
}

// A copy replaces all of the destination, whatever it held and whatever viewport was set;
// with blending on it blends over a cleared destination.
TEST(TargetCopies, IntoReplacesTheWholeDestination) {
    resetState();
    RenderTarget source;
    source.create(64, 64, 0);
    glBindTexture(GL_TEXTURE_2D, source.colourTextureName());
    const std::vector<uint8_t> half(64 * 64 * 4, 128);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, half.data());
    for (const bool blending : {false, true}) {
        RenderTarget copy;
        copy.create(64, 64, 0);
        ASSERT_TRUE(copy.bind());
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
        RenderTarget::unbind();
        glViewport(0, 0, 16, 16);
        if (blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        RenderTarget::drawTargetInto(source, copy);
        glDisable(GL_BLEND);
        ASSERT_TRUE(copy.bind());
        // 128 at alpha 128 over cleared black is 64, alpha included; opaque, 128.
        const uint8_t level = blending ? 64 : 128;
        for (const auto& [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}}) {
            EXPECT_EQ(readPixel(x, y), (Rgba{level, level, level, level}))
                << x << ", " << y << (blending ? ", blended" : ", opaque");
        }
        RenderTarget::unbind();
    }
}

TEST(TargetCopies, IntoKeepsUprightToScreenMirrors) {
    resetState();
    // Draw the quadrant picture into a target as an effect would, then copy and show it.
    class QuadrantEffect : public Effect {
    public:
        void render(uint32_t) override {
            setUnitOrtho();
            glBindTexture(GL_TEXTURE_2D, texture.glName);
            glEnable(GL_TEXTURE_2D);
            drawScreenQuad(unitRect, unitRect);
            glDisable(GL_TEXTURE_2D);
        }
        Texture texture = quadrantTexture();
    } effect;
    RenderTarget scene;
    scene.create(64, 64, 0);
    RenderTarget copy;
    copy.create(64, 64, 0);
    RenderTarget::renderEffectInto(scene, 0, &effect);
    RenderTarget::drawTargetInto(scene, copy);

    // In the copy the top-left (GL row 63) is still red: upright.
    ASSERT_TRUE(copy.bind());
    EXPECT_EQ(readPixel(2, 61), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(readPixel(2, 2), (Rgba{0, 0, 255, 255}));
    RenderTarget::unbind();

    // On the screen the copy is mirrored top to bottom: blue at the top-left.
    glViewport(0, 0, 640, 480);
    RenderTarget::drawTargetToScreen(copy);
    EXPECT_EQ(readPixel(10, 470), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(readPixel(10, 10), (Rgba{255, 0, 0, 255}));
}

}  // namespace
