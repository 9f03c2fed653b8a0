#include "gfx/render_target.h"

#include "gfx/extensions.h"
#include "gfx/screen.h"
#include "platform/display.h"
#include "show/effect.h"

namespace {
uint32_t lastFramebufferName = 0;
uint32_t framebufferStack[RenderTarget::maxNesting];
int framebufferDepth = 0;
}  // namespace

void RenderTarget::create(int w, int h, int flags) {
    width = w;
    height = h;
    fbo = ++lastFramebufferName;
    glExt.bindFramebuffer(GL_FRAMEBUFFER_EXT, fbo);
    colour = std::make_unique<Texture>(w, h, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    glExt.framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                               colour->glName, 0);
    if ((flags & withDepth) != 0) {
        depth = std::make_unique<Texture>(w, h, GL_TEXTURE_2D, GL_DEPTH_COMPONENT,
                                          GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE);
        glBindTexture(GL_TEXTURE_2D, depth->glName);
        glExt.framebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                   depth->glName, 0);
    }
    glExt.bindFramebuffer(GL_FRAMEBUFFER_EXT, platform::screenFramebuffer());
}

void RenderTarget::setTexParameter(GLenum pname, GLint value) {
    glBindTexture(GL_TEXTURE_2D, colour->glName);
    glTexParameteri(GL_TEXTURE_2D, pname, value);
}

uint32_t RenderTarget::colourTextureName() const {
    return colour != nullptr ? colour->glName : 0xFFFFFFFFu;
}

bool RenderTarget::bind() {
    if (framebufferDepth == maxNesting) {
        return false;
    }
    framebufferStack[framebufferDepth++] = fbo;
    glExt.bindFramebuffer(GL_FRAMEBUFFER_EXT, fbo);
    return true;
}

void RenderTarget::unbind() {
    if (framebufferDepth > 0) {
        --framebufferDepth;
    }
    const uint32_t top = framebufferDepth > 0 ? framebufferStack[framebufferDepth - 1]
                                             : platform::screenFramebuffer();
    glExt.bindFramebuffer(GL_FRAMEBUFFER_EXT, top);
}

int RenderTarget::nestingDepth() {
    return framebufferDepth;
}

void RenderTarget::renderEffectInto(RenderTarget& target, uint32_t timeMs, Effect* effect) {
    if (effect == nullptr || !target.bind()) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    effect->render(timeMs);
    unbind();
}

// The quad covers the whole destination: unblended it writes every texel, so only a blended
// copy needs the cleared target underneath.
void RenderTarget::drawTargetInto(RenderTarget& source, RenderTarget& destination) {
    if (!destination.bind()) {
        return;
    }
    glViewport(0, 0, destination.width, destination.height);
    if (glIsEnabled(GL_BLEND)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, source.colour->glName);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1, 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawScreenQuad(unitRect, unitRect);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1, 1, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    unbind();
}

void RenderTarget::drawTargetToScreen(RenderTarget& source) {
    setUnitOrtho();
    glBindTexture(GL_TEXTURE_2D, source.colour->glName);
    glEnable(GL_TEXTURE_2D);
    drawScreenQuad(unitRect, unitRect);
    glDisable(GL_TEXTURE_2D);
}
