// The graphics device interface: constants, records and flat functions, with Windows' values.
// Records that are read or written as bytes (bitmap files, DIB headers) keep the 32-bit layout.
#pragma once

#include "platform/win32/WinTypes.h"

#include <type_traits>

// ---- Mapping modes
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
// SetPageMapping takes its extents from this mode, whose unit is a thousandth of an inch.
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
// Window and viewport extents can be set freely here, which SetPageMapping relies on to flip the y
// axis.
#define MM_ANISOTROPIC 8

// ---- Pens
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
// The low four bits carry the line style and the flags sit above them: PS_GEOMETRIC |
// PS_ENDCAP_FLAT | PS_DASH is 0x00010201, which masks to 1, PS_DASH.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_FLAT 0x00000200
#define PS_GEOMETRIC 0x00010000

// ---- Brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// ---- Mix modes
#define R2_BLACK 1
// Each mode minus one is a four-bit truth table indexed by pen * 2 + destination. R2_COPYPEN is
// 13, so 1100 in binary: set wherever the pen is set. R2_XORPEN is 7, so 0110: set where the two
// differ.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// ---- Background modes, fill modes, stretch modes
#define TRANSPARENT 1
// The groups in this section reuse the same numbers: OPAQUE, WINDING and WHITEONBLACK are all 2. A
// value has meaning only for the setter it belongs to, and the compiler will not notice a mix-up.
#define OPAQUE 2
#define ALTERNATE 1
#define WINDING 2
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// ---- Text alignment
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the bit of TA_RIGHT, so testing that bit alone also matches centred text; compare the
// value masked with TA_CENTER.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
// Contains the bit of TA_BOTTOM, so it too has to be compared under its full mask.
#define TA_BASELINE 24
#define TA_RTLREADING 256
// The parts share no bits, so the sum equals their union: 24 + 6 + 1 + 256 = 287.
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)

// ---- ExtTextOut options
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010

// ---- DrawText formats
#define DT_TOP 0x00000000
// Zero, as DT_TOP is, so it cannot be tested with &; left alignment is the absence of DT_CENTER
// and DT_RIGHT.
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_END_ELLIPSIS 0x00008000

// ---- Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// ---- Object types (GetObjectType)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13

// ---- Regions
#define ERROR 0
// An empty region is a valid result with a nonzero code, so testing a result against 0 finds
// errors and not emptiness.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// ---- Raster operations (ternary)
#define SRCCOPY 0x00CC0020
// The byte in bits 16 to 23 can be computed from pattern 0xF0, source 0xCC and destination 0xAA.
// Here it is 0xCC | 0xAA = 0xEE; for SRCAND it is 0xCC & 0xAA = 0x88.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
// Pattern exclusive-or destination, 0xF0 ^ 0xAA = 0x5A, so a second application with the same
// pattern restores the destination.
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
// The table byte is 0x00 here and 0xFF for WHITENESS: constant results that need neither pattern
// nor source, so PatBlt accepts both.
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// ---- DIBs
#define DIB_RGB_COLORS 0
// The colour table holds 16-bit indices into the DC's palette instead of colours. The drawing
// functions pass that palette to the parser; GetDIBits and CreateDIBSection refuse this usage.
#define DIB_PAL_COLORS 1
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
// Asks CreateDIBitmap to fill the new bitmap from the given bits.
#define CBM_INIT 0x04

// ---- System bitmaps
#define OBM_CHECKBOXES 32759

// ---- Device capabilities
#define DRIVERVERSION 0
#define TECHNOLOGY 2
// HORZSIZE and VERTSIZE are in millimetres, whereas HORZRES and VERTRES are in pixels.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define RASTERCAPS 38

// These four are answers to TECHNOLOGY, not DrawText formats, although they share the DT_ prefix:
// DT_RASDISPLAY and DT_CENTER are both 1.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5

// The RC_ values are single bits of the answer to RASTERCAPS, so test them with &.
#define RC_BITBLT 1
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// ---- DrawEdge
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
// An edge is made of an outer and an inner line, each raised or sunken. Both raised give this one;
// EDGE_ETCHED and EDGE_BUMP mix the two forms.
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// ---- Fonts
#define LF_FACESIZE 32
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
// Families occupy the high four bits and the pitch the low ones, so both fit in one byte: FF_SWISS
// | VARIABLE_PITCH is 0x22.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// Reads backwards from its name: in GDI this bit is set for a variable-pitch font and clear for a
// fixed-pitch one.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// ---- Clip precedence for ExtSelectClipRgn-style calls
#define CLR_NONE 0xFFFFFFFF

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // only x is used
    COLORREF lopnColor;
};
using LPLOGPEN = LOGPEN*;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Pointer-sized so that it can hold a bitmap handle as well as a small hatch number.
    ULONG_PTR lbHatch; // hatch style, or the pattern bitmap for BS_PATTERN
};
using LPLOGBRUSH = LOGBRUSH*;

struct LOGFONTA {
    LONG lfHeight; // < 0: character height, > 0: cell height, 0: default
    LONG lfWidth;
    LONG lfEscapement;  // tenths of a degree, counter-clockwise
    LONG lfOrientation; // tenths of a degree
    // On the FW_ scale, where 400 is normal and 700 bold.
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    // One of the pitch values combined with one of the FF_ families.
    BYTE lfPitchAndFamily;
    // The terminating null counts, which leaves 31 characters for the name.
    CHAR lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTA;
using PLOGFONT = LOGFONT*;
using LPLOGFONT = LOGFONT*;

struct TEXTMETRICA {
    // The sum of tmAscent and tmDescent. Internal leading is part of it, while external leading is
    // extra space to add between lines.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
using TEXTMETRIC = TEXTMETRICA;
using LPTEXTMETRIC = TEXTMETRIC*;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Bytes from one row to the next, padding included, so it can exceed what the pixels alone
    // need.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
using LPBITMAP = BITMAP*;

// Blue comes first, the opposite of PALETTEENTRY, so entries have to be converted field by field
// and not copied as bytes.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// Three single bytes without padding, so an array of these matches the packed table behind a core
// header.
struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};

// 40 bytes in memory and on disk.
struct BITMAPINFOHEADER {
    // Tells the header kinds apart: 12 announces a BITMAPCOREHEADER, in which the later fields lie
    // elsewhere, so this has to be checked before they are read.
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // > 0: bottom-up, < 0: top-down
    WORD biPlanes;
    // Zero on entry to GetDIBits asks for the bitmap's description instead of its pixels.
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table of the bit count, for instance 2 colours at 1 bit.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// SetDIBitsToDevice patches biHeight by its byte offset, 4 + 4 = 8, so the field sizes must not
// change with the platform.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// 12 bytes; the colour table that follows it holds RGBTRIPLEs.
struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    // Unsigned, so unlike biHeight it has no way to announce top-down rows. SetDIBitsToDevice
    // writes it at byte 4 + 2 = 6.
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Declared with one entry, but the real table runs on past the struct. Allocate for the whole
    // table; sizeof(BITMAPINFO) covers a single colour.
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;

// 14 bytes in a file; the struct is padded in memory, so read and write it through
// ReadBitmapFileHeader/WriteBitmapFileHeader.
struct BITMAPFILEHEADER {
    WORD bfType; // 'BM'
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Distance in bytes from the start of the file to the pixel data.
    DWORD bfOffBits;
};
// The fields add up to 2 + 4 + 2 + 2 + 4 = 14 bytes. In memory bfSize is aligned to 4 bytes, so
// sizeof is larger and must not be used for file offsets.
constexpr size_t kBitmapFileHeaderSize = 14;
void WriteBitmapFileHeader(const BITMAPFILEHEADER& header, BYTE out[kBitmapFileHeaderSize]);
BITMAPFILEHEADER ReadBitmapFileHeader(const BYTE in[kBitmapFileHeaderSize]);

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    // The first of palNumEntries entries; the others follow directly, so the record has to be
    // allocated with room for them.
    PALETTEENTRY palPalEntry[1];
};
using LPLOGPALETTE = LOGPALETTE*;

// A point maps to x * eM11 + y * eM21 + eDx and x * eM12 + y * eM22 + eDy. The identity has 1 in
// eM11 and eM22 and 0 elsewhere.
struct XFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
};

// ---- Device contexts
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int savedDC);
int GetDeviceCaps(HDC hdc, int index);
int GetObjectType(HGDIOBJ obj);

// ---- Mapping
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT point);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT point);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);

// ---- Attributes
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);

// ---- Clipping (device units)
int SelectClipRgn(HDC hdc, HRGN rgn);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT rect);
int GetClipRgn(HDC hdc, HRGN rgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, LPCRECT rect);

// ---- Lines and shapes
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
// With BF_ADJUST, rect is also an output and receives the area inside the drawn lines; otherwise
// it stays as passed.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// ---- Bitmaps and DIBs
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop);
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);
// bits starts at scan line startScan and holds scanLines lines, whereas info describes the whole
// picture; ySrc and height also refer to the whole picture.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info,
              UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap among a module's resources, or with no module a system bitmap (OBM_*).
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);

// ---- Objects
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
HGDIOBJ GetStockObject(int index);
int GetObject(HGDIOBJ obj, int size, LPVOID buffer);
BOOL DeleteObject(HGDIOBJ obj);

// Every object handle passes where an HGDIOBJ is asked for, as it does in C.
template <class H>
concept GdiObjectHandle = std::is_same_v<H, HPEN> || std::is_same_v<H, HBRUSH> || std::is_same_v<H, HFONT> ||
    std::is_same_v<H, HBITMAP> || std::is_same_v<H, HRGN> || std::is_same_v<H, HPALETTE>;
// After the cast the argument is an HGDIOBJ, for which the plain function is the better match, so
// the template does not call itself. The other wrappers below work the same way.
template <GdiObjectHandle H> inline HGDIOBJ SelectObject(HDC hdc, H obj) {
    return SelectObject(hdc, reinterpret_cast<HGDIOBJ>(obj));
}
template <GdiObjectHandle H> inline int GetObject(H obj, int size, LPVOID buffer) {
    return GetObject(reinterpret_cast<HGDIOBJ>(obj), size, buffer);
}
template <GdiObjectHandle H> inline int GetObjectType(H obj) {
    return GetObjectType(reinterpret_cast<HGDIOBJ>(obj));
}
// OBJ_DC, OBJ_MEMDC or OBJ_ENHMETADC.
inline int GetObjectType(HDC hdc) {
    return GetObjectType(reinterpret_cast<HGDIOBJ>(hdc));
}
template <GdiObjectHandle H> inline BOOL DeleteObject(H obj) {
    return DeleteObject(reinterpret_cast<HGDIOBJ>(obj));
}

// ---- Regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN rgn, int dx, int dy);
int GetRgnBox(HRGN rgn, LPRECT rect);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);

// ---- Text (font resolution and text drawing live with the font engine)
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* dx);
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);
int GetTextFace(HDC hdc, int count, LPSTR face);

// ---- Documents (PDF devices); other devices accept and ignore them
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
