// The text of a frame: the frame rate and the glass distance in the top left corner, the
// light's-view caption while the inset is shown and, while H is held, a help panel in English
// or Slovak over a translucent black band.
#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/input_state.h"
#include "core/settings.h"
#include "platform/platform.h"
#include "scene/hud_number.h"
#include "scene/light_view_inset.h"
#include "scene/scene.h"

namespace {

struct HelpLine {
    int row;
    int column;
    int set;
    const char* english;
    const char* slovak;
};

// The credit names the project and points to its README; the font holds only the characters
// 32 to 127, so every line keeps to them.
constexpr int creditRow = 4;

// Every key the program reads, one line each, in both languages.
constexpr HelpLine helpLines[] = {
    {3, 15, 0, "Program: Lumevra", "Program: Lumevra"},
    {creditRow, 8, 0, "Lumevra - projective texture mapping demo, see README.md",
     "Lumevra - projektivne mapovanie textur, pozri README.md"},
    {5, 2, 0, "Controls:", "Pouzivane klavesy:"},
    {6, 2, 1, "U - Update, change location light and coloured glass",
     "U - Update, zmena polohy svetla a farebneho skla"},
    {7, 2, 1, "+ and - on numeric. or main row - increase and decrease distance glass from light",
     "+ a - na numer. aj hlavnej klav. - zvacsuje a zmensuje vzdialenost skla od svetla"},
    {8, 2, 1, "space - next object", "medzernik - dalsi objekt"},
    {9, 2, 1, "backspace - previous object", "backspace - predchadzajuci objekt"},
    {10, 2, 1, "P - on/off wire frame", "P - zapne/vypne zobrazovanie ciar"},
    {11, 2, 1, "L - on/off lighting", "L - zapne/vypne svetlo"},
    {12, 2, 1, "T - shadow on/off", "T - zapne/vypne tien"},
    {13, 2, 1, "V - projector frustum on/off", "V - zapne/vypne zorny ihlan projektora"},
    {14, 2, 1, "] and [ - next and previous slide", "] a [ - dalsi a predchadzajuci diapozitiv"},
    {15, 2, 1, "R - reset camera", "R - reset kamery"},
    {16, 2, 1, "mouse - look around", "mys - rozhliadanie"},
    {17, 2, 1, "up, down, left and right mouse button - move forward and back",
     "hore, dole, lave a prave tlacidlo mysi - posuv dopredu a dozadu"},
    {18, 2, 1, "left, right - turn; page up, page down - tilt down and up",
     "vlavo, vpravo - otacanie; page up, page down - naklon dole a hore"},
    {19, 2, 1, "insert, delete - move right and left", "insert, delete - posuv vpravo a vlavo"},
    {20, 2, 1, "home, end - move up and down", "home, end - posuv hore a dole"},
    {21, 2, 1, "shift - slower moves and changes", "shift - pomalsi pohyb a zmeny"},
    {22, 2, 1, "AD, WS, EX - rotate objects in axis x, y, z",
     "AD, WS, EX - rotuje objekt podla smerov x, y, z"},
    {23, 2, 1, "A and simultaneously D - stop rotation x, similarly also for y,z axis",
     "A a zaroven D - stop rotacia x, podobne aj pre osi y,z"},
    {24, 2, 1, "F - save screenshot (screenNN.png and screenNN.raw)",
     "F - ulozi snimku obrazovky (screenNN.png a screenNN.raw)"},
    {25, 2, 1, "F1 - toggle between fullscreen and window",
     "F1 - prepina medzi fullscreen a oknom"},
    {26, 2, 1, "Ctrl+L - switch language English / Slovak",
     "Ctrl+L - prepina jazyk anglicky / slovensky"},
    {27, 2, 1, "Esc - quit", "Esc - koniec"},
    {28, 2, 1, "1. row - fps, 2. row - distance coloured glass from light",
     "1. riadok - fps, 2. riadok - vzdialenost farebneho skla od svetla"},
    {29, 2, 1, "H - help", "H - help"},
    // The projector keys share the last rows with the short lines, so that the band keeps its
    // size.
    {16, 36, 1, "3. row - active projector / projectors",
     "3. riadok - aktivny projektor / projektory"},
    {29, 36, 1, "N - new projector, Ctrl+N - remove active one",
     "N - novy projektor, Ctrl+N - odstrani aktivny"},
    {30, 36, 1, "1 to 4 - choose active projector", "1 az 4 - vyber aktivneho projektora"},
    {30, 2, 1, "I - light's view on/off", "I - zapne/vypne pohlad svetla"},
};

// The text screen's measures (the font's 800 x 600 screen): a row r starts at y = 584 - 16 r,
// a column c at x = 11 c, and each character takes one 11-unit pen step. A glyph's ink starts
// one unit into its cell and ends one unit past its pen step, so the left margin of the ink is
// the first column's start plus one.
constexpr float screenWidth = 800.0f;
constexpr float penStep = 11.0f;
constexpr int marginColumn = 2;
constexpr float inkInset = 1.0f;
// Lines end where the right margin is as wide as the left one.
constexpr float lineEnd = screenWidth - penStep * marginColumn - 2.0f * inkInset;

// A line longer than the room to the right margin is drawn narrower, by the share that fits;
// the glyphs keep their height. Scaling keeps each line on its row, where reflowing would
// push the rows below it down.
float widthScale(const HelpLine& line, const char* text) {
    float width = penStep * static_cast<float>(std::strlen(text));
    float room = lineEnd - penStep * static_cast<float>(line.column);
    return width > room ? room / width : 1.0f;
}

// A help line's text in the language of the settings.
const char* lineText(const HelpLine& line) {
    return settings.english ? line.english : line.slovak;
}

// The help layer's content number: the language its picture was taken in.
int helpLanguage() {
    return settings.english ? 1 : 0;
}

// The band behind the panel, in the text screen: from the top of the title's row to half a
// row below the last line.
void drawHelpBand() {
    constexpr float bandAlpha = 0.6f;
    constexpr int bandTop = 555;
    constexpr int lastRow = helpLines[std::size(helpLines) - 1].row;
    constexpr int bandBottom = 584 - 16 * lastRow - 8;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, bandAlpha);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2i(0, bandBottom);
    glVertex2i(800, bandBottom);
    glVertex2i(800, bandTop);
    glVertex2i(0, bandTop);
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
        font->printOutlined(0, messageRow,
                            settings.english ? "4 projectors at most" : "najviac 4 projektory", 0);
    if (helpHeld) drawHelp();
    font->endText();
}

// The help's lines in text mode, each in its set and colour, with the text blend and the
// font's texture.
void Scene::drawHelpLines() const {
    for (const HelpLine& line : helpLines) {
        const char* text = lineText(line);
        if (line.row == creditRow) glColor4f(0.9f, 0.9f, 1.0f, 1.0f);
        float scale = widthScale(line, text);
        if (scale < 1.0f) {
            font->printScaled(line.column, line.row, text, line.set, scale, 1.0f);
        } else {
            font->print(line.column, line.row, text, line.set);
        }
        if (line.row == creditRow) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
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
        boxes.push_back(
            stringBox(line.column, line.row, std::strlen(text), widthScale(line, text), 1.0f));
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
