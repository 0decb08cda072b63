// The help panel's lines and layout in the font's 800 x 600 text screen: every key the
// program reads, in English and Slovak, one line a row in one column at one font size, and the
// band behind them.
#pragma once

#include <iterator>
#include <string>

struct HelpLine {
    int row;
    int column;
    int set;
    const char* english;
    const char* slovak;
};

// The panel's rows: the first below the HUD's rows (the frame rate, the glass distance, the
// projector and two notices, rows 0 to 4) and the band's top, the credit under the title.
inline constexpr int helpFirstRow = 6;
inline constexpr int helpCreditRow = helpFirstRow + 1;

// Every key the program reads, in both languages, one font size throughout: each line fits
// between the margins as it is (see helpLineFits), so none is squeezed. Keys that belong
// together share a line, so that the panel keeps to the rows under the HUD. The font holds
// only the characters 32 to 127, so every line keeps to them.
inline constexpr HelpLine helpLines[] = {
    {helpFirstRow, 28, 0, "Program: Lumevra", "Program: Lumevra"},
    {helpCreditRow, 8, 0, "Lumevra - projective texture mapping demo, see README.md",
     "Lumevra - projektivne mapovanie textur, pozri README.md"},
    {helpFirstRow + 2, 2, 0, "Controls:", "Pouzivane klavesy:"},
    {helpFirstRow + 3, 2, 1, "U - Update, change location light and coloured glass",
     "U - Update, zmena polohy svetla a farebneho skla"},
    {helpFirstRow + 4, 2, 1, "+ and - on keypad or main row - increase and decrease glass distance",
     "+ a - na numer. aj hlavnej klav. - zvacsi/zmensi vzdialenost skla"},
    {helpFirstRow + 5, 2, 1, "space - next object, backspace - previous object",
     "medzernik - dalsi objekt, backspace - predchadzajuci objekt"},
    {helpFirstRow + 6, 2, 1, "P - on/off wire frame", "P - zapne/vypne zobrazovanie ciar"},
    {helpFirstRow + 7, 2, 1, "L - on/off lighting", "L - zapne/vypne svetlo"},
    {helpFirstRow + 8, 2, 1, "T - shadow on/off", "T - zapne/vypne tien"},
    {helpFirstRow + 9, 2, 1, "V - projector frustum on/off",
     "V - zapne/vypne zorny ihlan projektora"},
    {helpFirstRow + 10, 2, 1, "] and [ - next and previous slide",
     "] a [ - dalsi a predchadzajuci diapozitiv"},
    {helpFirstRow + 11, 2, 1, "R - reset camera", "R - reset kamery"},
    {helpFirstRow + 12, 2, 1, "mouse - look around", "mys - rozhliadanie"},
    {helpFirstRow + 13, 2, 1, "up, down, left and right mouse button - move forward and back",
     "hore, dole, lave a prave tlacidlo mysi - posuv dopredu a dozadu"},
    {helpFirstRow + 14, 2, 1, "left, right - turn; page up, page down - tilt down and up",
     "vlavo, vpravo - otacanie; page up, page down - naklon dole a hore"},
    {helpFirstRow + 15, 2, 1, "insert, delete - move right and left; home, end - move up and down",
     "insert, delete - posuv vpravo a vlavo; home, end - posuv hore a dole"},
    {helpFirstRow + 16, 2, 1, "shift - slower moves and changes", "shift - pomalsi pohyb a zmeny"},
    {helpFirstRow + 17, 2, 1, "AD, WS, EX - rotate objects in axis x, y, z",
     "AD, WS, EX - rotuje objekt podla smerov x, y, z"},
    {helpFirstRow + 18, 2, 1, "A and simultaneously D - stop rotation x, similarly for y, z axis",
     "A a zaroven D - stop rotacia x, podobne aj pre osi y,z"},
    {helpFirstRow + 19, 2, 1, "F - save screenshot (screenNN.png and screenNN.raw)",
     "F - ulozi snimku obrazovky (screenNN.png a screenNN.raw)"},
    {helpFirstRow + 20, 2, 1, "F1 - toggle between fullscreen and window",
     "F1 - prepina medzi fullscreen a oknom"},
    {helpFirstRow + 21, 2, 1, "Ctrl+L - switch language English / Slovak",
     "Ctrl+L - prepina jazyk anglicky / slovensky"},
    {helpFirstRow + 22, 2, 1, "N - new projector, Ctrl+N - remove active one",
     "N - novy projektor, Ctrl+N - odstrani aktivny"},
    {helpFirstRow + 23, 2, 1, "1 to 4 - choose active projector",
     "1 az 4 - vyber aktivneho projektora"},
    {helpFirstRow + 24, 2, 1, "I - light's view on/off", "I - zapne/vypne pohlad svetla"},
    {helpFirstRow + 25, 2, 1, "G - shaders / fixed function, F5 - reload shaders",
     "G - shadery / pevna funkcia, F5 - znovu nacita shadery"},
    {helpFirstRow + 26, 2, 1, "1. row - fps, 2. row - distance coloured glass from light",
     "1. riadok - fps, 2. riadok - vzdialenost farebneho skla od svetla"},
    {helpFirstRow + 27, 2, 1, "3. row - active projector / projectors",
     "3. riadok - aktivny projektor / projektory"},
    {helpFirstRow + 28, 2, 1, "H - help, Esc - quit", "H - help, Esc - koniec"},
};
inline constexpr int helpLastRow = helpLines[std::size(helpLines) - 1].row;

// Where a row's glyphs stand in the text screen: row r from y = 584 - 16 r up to 600 - 16 r.
constexpr int helpRowBottom(int row) {
    return 584 - 16 * row;
}

// Whether a line fits the margins: it starts at or right of the margin column, and its ink
// ends no nearer the screen's right edge than the margin's ink starts from the left one. A
// column c starts at x = 11 c and each character takes one 11-unit pen step; a glyph's ink
// starts one unit into its cell and ends one unit past its pen step.
constexpr bool helpLineFits(const HelpLine& line, const char* text) {
    constexpr int penStep = 11, marginColumn = 2, inkInset = 1;
    const int length = static_cast<int>(std::char_traits<char>::length(text));
    const int inkEnd = penStep * (line.column + length) + inkInset;
    return line.column >= marginColumn && inkEnd <= 800 - (penStep * marginColumn + inkInset);
}

constexpr bool everyHelpLineFits() {
    for (const HelpLine& line : helpLines)
        if (!helpLineFits(line, line.english) || !helpLineFits(line, line.slovak)) return false;
    return true;
}
static_assert(everyHelpLineFits(), "a help line runs past the right margin");

// The band behind the panel, in the text screen: half a row above the first line and half a
// row below the last, so that no line touches its edges.
inline constexpr int helpBandPadding = 8;
inline constexpr int helpBandTop = helpRowBottom(helpFirstRow) + 16 + helpBandPadding;
inline constexpr int helpBandBottom = helpRowBottom(helpLastRow) - helpBandPadding;
static_assert(helpBandTop <= helpRowBottom(4), "the band reaches the HUD's rows");
static_assert(helpBandBottom >= helpBandPadding, "the band reaches the screen's bottom");
