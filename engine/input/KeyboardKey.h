#pragma once
// Keyboard keys. The values are SDL's key codes (SDL_Keycode), so the window back end passes
// SDL's codes straight through and any key SDL knows can be asked for by casting its code; the
// names below are the ones the game and the developer tools use.
#include <cstdint>

namespace Engine {

enum class KeyboardKey : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  // Keys without a character: SDL marks them with bit 30 over their scan code.
  F1 = (1 << 30) | 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Right = (1 << 30) | 79,
  Left = (1 << 30) | 80,
  Down = (1 << 30) | 81,
  Up = (1 << 30) | 82,
  LeftControl = (1 << 30) | 224,
  LeftShift = (1 << 30) | 225,
  LeftAlt = (1 << 30) | 226,
  RightControl = (1 << 30) | 228,
  RightShift = (1 << 30) | 229,
  RightAlt = (1 << 30) | 230,
};

}  // namespace Engine
