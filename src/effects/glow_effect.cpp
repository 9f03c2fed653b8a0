#include "effects/glow_effect.h"

#include <array>

#include "gfx/extensions.h"
#include "gfx/screen.h"

// Each statement is followed by a tab, and the last by one more, as the driver is given them.
const char* const GlowEffect::thresholdProgramText =
    "!!ARBfp1.0\t"
    "PARAM c[1] = { program.local[0] };\t"
    "TEMP R0;\t"
    "TEX R0, fragment.texcoord[0], texture[0], 2D;\t"
    "ADD R0, R0, -c[0].x;\t"
    "MUL result.color, R0, c[0].y;\t"
    "END\t\t";

// The outer vertical pair is offset by p.z, not p.w; the two are equal for equal scales.
const char* const GlowEffect::blurProgramText =
    "!!ARBfp1.0\t"
    "PARAM c[2] = { program.local[0],\t{ 0.125 } };\t"
    "TEMP R0;\tTEMP R1;\tTEMP R2;\tTEMP R3;\tTEMP R4;\t"
    "ADD R3.xy, fragment.texcoord[0], c[0].xzzw;\t"
    "ADD R3.zw, fragment.texcoord[0].xyxy, -c[0].xyxz;\t"
    "MOV R0.x, R3;\t"
    "MOV R1.x, R3.z;\t"
    "MOV R0.y, fragment.texcoord[0];\t"
    "MOV R1.y, fragment.texcoord[0];\t"
    "TEX R0, R0, texture[0], 2D;\t"
    "TEX R1, R1, texture[0], 2D;\t"
    "ADD R2, R1, R0;\t"
    "ADD R4.xy, fragment.texcoord[0], -c[0].zyzw;\t"
    "ADD R3.xz, fragment.texcoord[0].xyyw, c[0].zyyw;\t"
    "MOV R0.y, fragment.texcoord[0];\t"
    "MOV R0.x, R4;\t"
    "TEX R0, R0, texture[0], 2D;\t"
    "ADD R0, R2, R0;\t"
    "MOV R1.y, fragment.texcoord[0];\t"
    "MOV R1.x, R3;\t"
    "TEX R1, R1, texture[0], 2D;\t"
    "ADD R2, R0, R1;\t"
    "MOV R0.x, fragment.texcoord[0];\t"
    "MOV R0.y, R4;\t"
    "TEX R0, R0, texture[0], 2D;\t"
    "ADD R0, R2, R0;\t"
    "MOV R1.x, fragment.texcoord[0];\t"
    "MOV R1.y, R3.z;\t"
    "TEX R1, R1, texture[0], 2D;\t"
    "ADD R2, R0, R1;\t"
    "MOV R0.x, fragment.texcoord[0];\t"
    "MOV R0.y, R3.w;\t"
    "TEX R0, R0, texture[0], 2D;\t"
    "MOV R1.x, fragment.texcoord[0];\t"
    "MOV R1.y, R3;\t"
    "TEX R1, R1, texture[0], 2D;\t"
    "ADD R0, R2, R0;\t"
    "ADD R0, R0, R1;\t"
    "MUL result.color, R0, c[1].x;\t"
    "END\t\t";

namespace {
// Inner and outer blur offsets of each pair of passes, in texels before the step scales.
struct BlurStep {
    float inner;
    float outer;
};
constexpr std::array<BlurStep, 4> blurSteps{
    {{0.5f, 1.5f}, {1.5f, 3.5f}, {3.5f, 7.5f}, {7.5f, 15.5f}}};

void createClampedTarget(RenderTarget& target, int size, int flags) {
    target.create(size, size, flags);
    target.setTexParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    target.setTexParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

GlowEffect::GlowEffect(int lightSize) {
    createClampedTarget(sceneTarget, targetSize, RenderTarget::withDepth);
    createClampedTarget(pingTarget, lightSize, 0);
    createClampedTarget(glowTarget, lightSize, 0);
    createClampedTarget(thresholdTarget, targetSize, 0);
    thresholdProgram.load(GL_FRAGMENT_PROGRAM_ARB, thresholdProgramText);
    blurProgram.load(GL_FRAGMENT_PROGRAM_ARB, blurProgramText);
}

void GlowEffect::start(uint32_t timeMs) {
    startTimeMs = timeMs;
}

void GlowEffect::render(uint32_t timeMs) {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    RenderTarget::renderEffectInto(sceneTarget, timeMs, source);
    extractLight();
    blurLight();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    composite();
}

void GlowEffect::onEvent(const TimelineEvent& event) {
    switch (event.command) {
        case gainCode:
            gain = event.floatParam;
            break;
        case thresholdCode:
            threshold = event.floatParam;
            break;
        case drawSourceCode:
            drawSource = event.intParam != 0;
            break;
        case glowRepeatsCode:
            // A negative count would mean some four billion full-screen draws a frame.
            glowRepeats = event.intParam > 0 ? static_cast<uint32_t>(event.intParam) : 0;
            break;
        default:
            break;
    }
}

void GlowEffect::extractLight() {
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    thresholdProgram.bind(GL_FRAGMENT_PROGRAM_ARB);
    glExt.programLocalParameter4f(GL_FRAGMENT_PROGRAM_ARB, 0, threshold, gain, 0, 0);
    RenderTarget::drawTargetInto(sceneTarget, thresholdTarget);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

void GlowEffect::blurLight() {
    blurProgram.bind(GL_FRAGMENT_PROGRAM_ARB);
    // Offsets in texture coordinates, so that they reach as far at any size of the blur.
    const auto size = static_cast<float>(targetSize);
    RenderTarget* light = &thresholdTarget;
    for (const BlurStep step : blurSteps) {
        glExt.programLocalParameter4f(GL_FRAGMENT_PROGRAM_ARB, 0, stepScaleX * step.inner / size,
                                      stepScaleY * step.inner / size,
                                      stepScaleX * step.outer / size,
                                      stepScaleY * step.outer / size);
        RenderTarget::drawTargetInto(*light, pingTarget);
        RenderTarget::drawTargetInto(pingTarget, glowTarget);
        light = &glowTarget;
    }
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
}

void GlowEffect::composite() {
    if (!drawSource) {
        for (uint32_t repeat = 0; repeat < glowRepeats; ++repeat) {
            RenderTarget::drawTargetToScreen(glowTarget);
            RenderTarget::drawTargetToScreen(glowTarget);
        }
        return;
    }
    // Over an unblended window the sharp image and the first repeat's light are one draw;
    // blending found on applies to the sharp image alone, so it is drawn by itself.
    uint32_t repeatsLeft = glowRepeats;
    if (repeatsLeft > 0 && !glIsEnabled(GL_BLEND)) {
        drawSharpImageWithLight();
        --repeatsLeft;
    } else {
        RenderTarget::drawTargetToScreen(sceneTarget);
    }
    // The light then adds over it, ignoring depth.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    doubleLightInStage();
    for (uint32_t repeat = 0; repeat < repeatsLeft; ++repeat) {
        RenderTarget::drawTargetToScreen(glowTarget);
    }
    resetStage();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// The light twice in one draw: the texture stage doubles it and clamps where the second of two
// additive draws would saturate, so every sum comes out the same.
void GlowEffect::doubleLightInStage() {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 2);
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 2);
}

void GlowEffect::resetStage() {
    glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Unit 0 doubles the light, unit 1 adds the sharp image to it, each clamped: for light and
// image of whole levels that is the clamped sum which the opaque copy of the image under an
// additive draw of the doubled light leaves, one full-screen pass fewer. Both units take the
// screen quad's coordinates.
void GlowEffect::drawSharpImageWithLight() {
    setUnitOrtho();
    glBindTexture(GL_TEXTURE_2D, glowTarget.colourTextureName());
    glEnable(GL_TEXTURE_2D);
    doubleLightInStage();
    glExt.activeTexture(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, sceneTarget.colourTextureName());
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_ADD);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_ADD);
    drawScreenQuad(unitRect, unitRect);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA_ARB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glExt.activeTexture(GL_TEXTURE0_ARB);
    resetStage();
    glDisable(GL_TEXTURE_2D);
}
