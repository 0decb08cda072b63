// Virtual-key codes: the indices of the key table. Letters and digits use the ASCII code of
// the upper-case letter or the digit ('F' is 70); the others have the fixed values below.
#pragma once

inline constexpr int VK_LBUTTON = 1;
inline constexpr int VK_RBUTTON = 2;
inline constexpr int VK_BACK = 8;
inline constexpr int VK_TAB = 9;
inline constexpr int VK_RETURN = 13;
inline constexpr int VK_SHIFT = 16;
inline constexpr int VK_CONTROL = 17;
inline constexpr int VK_MENU = 18;  // Alt
inline constexpr int VK_ESCAPE = 27;
inline constexpr int VK_SPACE = 32;
inline constexpr int VK_PRIOR = 33;  // Page Up
inline constexpr int VK_NEXT = 34;   // Page Down
inline constexpr int VK_END = 35;
inline constexpr int VK_HOME = 36;
inline constexpr int VK_LEFT = 37;
inline constexpr int VK_UP = 38;
inline constexpr int VK_RIGHT = 39;
inline constexpr int VK_DOWN = 40;
inline constexpr int VK_INSERT = 45;
inline constexpr int VK_DELETE = 46;
inline constexpr int VK_ADD = 107;       // keypad plus
inline constexpr int VK_SUBTRACT = 109;  // keypad minus
inline constexpr int VK_F1 = 112;
inline constexpr int VK_F10 = 121;
inline constexpr int VK_F12 = 123;
inline constexpr int VK_OEM_PLUS = 187;   // the main row's = / + key
inline constexpr int VK_OEM_MINUS = 189;  // the main row's - key
inline constexpr int VK_OEM_4 = 219;      // the [ key
inline constexpr int VK_OEM_6 = 221;      // the ] key
