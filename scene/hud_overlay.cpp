// The text of a frame: the frame rate and the glass distance in the top left corner and, while
// H is held, a help panel in English or Slovak over a translucent black band.
#include <GL/gl.h>

#include "core/input_state.h"
#include "core/settings.h"
#include "scene/frame_timer.h"
#include "scene/hud_number.h"
#include "scene/scene.h"

namespace {

constexpr int keyH = 'H';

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
constexpr int scaledRow = 7;  // printed narrower in English

const HelpLine helpLines[] = {
    {3, 15, 0, "Program: Lumevra", "Program: Lumevra"},
    {creditRow, 8, 0, "Lumevra - projective texture mapping demo, see README.md",
     "Lumevra - projektivne mapovanie textur, pozri README.md"},
    {5, 2, 0, "Controls:", "Pouzivane klavesy:"},
    {6, 2, 1, "U - Update, change location light and coloured glass",
     "U - Update, zmena polohy svetla a farebneho skla"},
    {scaledRow, 2, 1,
     "+ and - on numeric. - increase and decrease distance coloured glass from light",
     "+ a - na numer. klav. - zvacsuje a zmensuje vzdialenost farebneho skla od svetla"},
    {8, 2, 1, "space - next object", "medzernik - dalsi objekt"},
    {9, 2, 1, "backspace - previous object", "backspace - predchadzajuci objekt"},
    {11, 2, 1, "P - on/off wire frame", "P - zapne/vypne zobrazovanie ciar"},
    {12, 2, 1, "L - on/off lighting", "L - zapne/vypne svetlo"},
    {13, 2, 1, "R - reset camera", "R - reset kamery"},
    {14, 2, 1, "insert, delete - move right and left", "insert, delete - posuv vpravo a vlavo"},
    {15, 2, 1, "home, end - move up and down", "home, end - posuv hore a dole"},
    {16, 2, 1, "F1 - toggle between fullscreen and window",
     "F1 - prepina medzi fullscreen a oknom"},
    {18, 2, 1, "AD, WS, EX - rotate objecst in axis x, y, z",
     "AD, WS, EX - rotuje objekt podla smerov x, y, z"},
    {19, 2, 1, "A and simultaneously D - stop rotation x, similarly also for y,z axis",
     "A a zaroven D - stop rotacia x, podobne aj pre osi y,z"},
    {21, 2, 1, "1. row - fps, 2. row - distance coloured glass from light",
     "1. riadok - fps, 2. riadok - vzdialenost farebneho skla od svetla"},
    {22, 2, 1, "H - help", "H - help"},
};

// The band behind the panel, in the font's 800 x 600 text screen.
void drawHelpBand() {
    const float bandAlpha = 0.6f;
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, bandAlpha);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex2i(0, 200);
    glVertex2i(800, 200);
    glVertex2i(800, 555);
    glVertex2i(0, 555);
    glEnd();
}

}  // namespace

void Scene::drawText() {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    font->beginText();
    updateFrameRate(*this);
    formatHudNumber(shownFrameRate, textBuffer, sizeof textBuffer);
    font->print(0, 0, textBuffer, 0);
    formatHudNumber(glassDistance, textBuffer, sizeof textBuffer);
    font->print(0, 1, textBuffer, 0);
    if (inputState.down(keyH)) drawHelp();
    font->endText();
}

void Scene::drawHelp() const {
    drawHelpBand();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR);  // the text blend
    glEnable(GL_TEXTURE_2D);

    const bool english = settings.english;
    for (const HelpLine& line : helpLines) {
        const char* text = english ? line.english : line.slovak;
        if (line.row == creditRow) glColor4f(0.9f, 0.9f, 1.0f, 1.0f);
        if (line.row == scaledRow && english) {
            font->printScaled(line.column, line.row, text, line.set, 0.9f, 1.0f);
        } else {
            font->print(line.column, line.row, text, line.set);
        }
        if (line.row == creditRow) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
