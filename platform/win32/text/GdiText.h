// Font and text declarations beyond Gdi.h: the character sets fonts are asked for with.
#pragma once

#include "platform/win32/gdi/Gdi.h"

#include <string_view>

#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238

// ---- Font enumeration
#define LF_FULLFACESIZE 64
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
#define OUT_STROKE_PRECIS 3
#define DRAFT_QUALITY 1
#define CLIP_STROKE_PRECIS 2
#define NTM_REGULAR 0x00000040
#define NTM_BOLD 0x00000020
#define NTM_ITALIC 0x00000001

struct ENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
};
using ENUMLOGFONTEX = ENUMLOGFONTEXA;

struct NEWTEXTMETRICA : TEXTMETRICA {
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
using NEWTEXTMETRIC = NEWTEXTMETRICA;

struct FONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXA {
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
};
using NEWTEXTMETRICEX = NEWTEXTMETRICEXA;

using FONTENUMPROC = int (*)(const LOGFONT*, const TEXTMETRIC*, DWORD, LPARAM);
using FONTENUMPROCEX = int (*)(ENUMLOGFONTEX*, NEWTEXTMETRICEX*, int, LPARAM);

// Calls back once per installed family (or only the face the font names) that has the font's
// character set; DEFAULT_CHARSET takes every family. Returns the last callback's value, 0 when one
// stopped the enumeration, 1 when there was nothing to enumerate.
int EnumFontFamiliesEx(HDC hdc, LPLOGFONT font, FONTENUMPROCEX proc, LPARAM lParam, DWORD flags);
int EnumFontFamiliesEx(HDC hdc, LPLOGFONT font, FONTENUMPROC proc, LPARAM lParam, DWORD flags);

namespace zvr::win32 {

// ExtTextOut of a text its caller has decoded already: `utf8` and `chars` are the same text, and
// `dx`, when given, holds one advance per character.
BOOL ExtTextOutDecoded(HDC hdc, int x, int y, UINT options, const RECT* rect, std::string_view utf8,
                       std::u32string_view chars, const INT* dx);

} // namespace zvr::win32
