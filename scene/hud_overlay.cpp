// The text of a frame: the frame rate, the glass distance and the active projector in the top
// left corner with the passing notices under them, the light's-view caption while the inset is
// shown and, while H is held, the help panel of help_panel.h in English or Slovak over a
// translucent black band.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/input_state.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "scene/help_panel.h"
#include "scene/hud_number.h"
#include "scene/light_view_inset.h"
#include "scene/scene.h"

namespace {

// A help line's text in the language of the settings.
const char* lineText(const HelpLine& line) {
    return settings.english ? line.english : line.slovak;
}

// The help layer's content number: the language its picture was taken in.
int helpLanguage() {
    return settings.english ? 1 : 0;
}

// The translucent band behind the panel, from helpBandBottom to helpBandTop.
void drawHelpBand() {
    constexpr float bandAlpha = 0.6f;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, bandAlpha);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2i(0, helpBandBottom);
    glVertex2i(800, helpBandBottom);
    glVertex2i(800, helpBandTop);
    glVertex2i(0, helpBandTop);
    glEnd();
}

}  // namespace

void Scene::drawText(bool helpHeld) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->beginText();
    // Every row and notice is outlined, so that it reads over the brightest slide.
    formatHudNumber(shownFrameRate, textBuffer, sizeof textBuffer);
    font->printOutlined(0, 0, textBuffer, 0);
    formatHudNumber(projector().glassDistance, textBuffer, sizeof textBuffer);
    font->printOutlined(0, 1, textBuffer, 0);
    // With two projectors or more the third row tells the active one and how many there are,
    // "2/3"; a passing message then takes the row below it, so that neither hides the other.
    int messageRow = 2;
    if (projectors.size() > 1) {
        std::snprintf(textBuffer, sizeof textBuffer, "%zu/%zu", activeProjector + 1,
                      projectors.size());
        font->printOutlined(0, 2, textBuffer, 0);
        messageRow = 3;
    }
    if (lasting.lightViewShown) printLightViewCaption(*font, viewportWidth, viewportHeight);
    // Unsigned subtraction stays right across the clock's wrap.
    const std::uint32_t now = platform().milliseconds();
    if (!screenshotFailure.empty() && screenshotFailureUntil - now <= noticeShownMs)
        font->printOutlined(0, messageRow++, screenshotFailure.c_str(), 0);
    if (projectorLimitShown && projectorLimitUntil - now <= noticeShownMs)
        font->printOutlined(0, messageRow++,
                            settings.english ? "4 projectors at most" : "najviac 4 projektory", 0);
    if (!pipelineNotice.empty() && pipelineNoticeUntil - now <= noticeShownMs)
        font->printOutlined(0, messageRow, pipelineNotice.c_str(), 0);
    if (helpHeld) drawHelp();
    font->endText();
}

// The help's lines in text mode, each in its set and colour, with the text blend and the
// font's texture.
void Scene::drawHelpLines() const {
    for (const HelpLine& line : helpLines) {
        const char* text = lineText(line);
        if (line.row == helpCreditRow) glColor4f(0.9f, 0.9f, 1.0f, 1.0f);
        font->print(line.column, line.row, text, line.set);
        if (line.row == helpCreditRow) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

// Some nine hundred glyphs do not change while H is held, so their picture is taken once,
// before the first frame with H down, and again after the window's size or the language
// changes. The frame lays the picture over the band in one draw; see TextLayer for why the
// pixels are the glyphs' own.
void Scene::prepareHelp(bool helpHeld) {
    if (!helpHeld) return;
    if (helpLayer.holds(viewportWidth, viewportHeight, helpLanguage())) return;
    std::vector<TextBox> boxes;
    for (const HelpLine& line : helpLines) {
        const char* text = lineText(line);
        boxes.push_back(stringBox(line.column, line.row, std::strlen(text), 1.0f, 1.0f));
    }
    helpLayer.capture(viewportWidth, viewportHeight, helpLanguage(), boxes, [&] {
        // The state the lines meet in drawHelp, whatever the last frame left on.
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
        glDisable(GL_LIGHTING);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        font->beginText();
        glEnable(GL_TEXTURE_2D);
        drawHelpLines();
        font->endText();
        glPopAttrib();
    });
}

void Scene::drawHelp() const {
    drawHelpBand();
    if (helpLayer.holds(viewportWidth, viewportHeight, helpLanguage())) {
        helpLayer.draw();
        return;
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);  // the text blend
    glEnable(GL_TEXTURE_2D);
    drawHelpLines();
}
