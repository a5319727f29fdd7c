// The font and text-colour records the program stores: the font description
// the files hold (laid out as the platform's font record was) and the style
// of a drawn text: font, colours, background.
#pragma once

#include <cstddef>
#include <cstdint>

using COLORREF = uint32_t;  // 0x00BBGGRR

#define ZW_CHECK_OFFSET(type, field, off) \
  static_assert(offsetof(type, field) == (off), #type "::" #field " offset")

struct LogFont {
  int32_t Height;  // < 0: character height in pixels; > 0: cell height
  int32_t Width;
  int32_t Escapement;
  int32_t Orientation;
  int32_t Weight;  // 400 normal, 700 bold
  uint8_t Italic;
  uint8_t Underline;
  uint8_t StrikeOut;
  uint8_t CharSet;
  uint8_t OutPrecision;
  uint8_t ClipPrecision;
  uint8_t Quality;
  uint8_t PitchAndFamily;
  char FaceName[32];
};
static_assert(sizeof(LogFont) == 60);
ZW_CHECK_OFFSET(LogFont, Weight, 16);
ZW_CHECK_OFFSET(LogFont, Italic, 20);
ZW_CHECK_OFFSET(LogFont, FaceName, 28);

// Background styles of a drawn text (bits 0-1 of the style's flags).
enum TextBackground : uint32_t { kTextPlain = 0, kTextHalo = 1, kTextBox = 2 };

// A text's look: the label styles are these records, and the map's texts and
// pushpins hold the same four fields from their font on.
struct TextStyle {
  LogFont Font;
  COLORREF TextColour;
  COLORREF BackColour;
  uint32_t Flags;  // bits 0-1: 0 none, 1 halo, 2 or 3 box
};
static_assert(sizeof(TextStyle) == 72);
ZW_CHECK_OFFSET(TextStyle, TextColour, 60);
ZW_CHECK_OFFSET(TextStyle, BackColour, 64);
ZW_CHECK_OFFSET(TextStyle, Flags, 68);
