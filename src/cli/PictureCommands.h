// The commands that read or write pictures live in orvo-cli-pictures, the one
// program that loads Qt Gui; orvo-cli hands them over to it, so every other
// command starts without the graphics libraries.
#pragma once

inline constexpr const char* kPictureProgram = "orvo-cli-pictures";

inline constexpr const char* kBlkUsage =
    "  blk info FILE.blk...                      format, blocks and size\n"
    "  blk export FILE.blk OUT.bmp|OUT.png       the background as a picture\n"
    "  blk export FILE.blk... --out DIR [--format png|bmp] [--overwrite]\n"
    "                                            each as DIR/NAME.png (or .bmp); a file\n"
    "      in DIR that holds another picture is replaced only with --overwrite\n"
    "  blk create [--from bmp|s16|s16-blocks|c2-s16|spr] [--565] [--blocks W H]\n"
    "             [--palette palette.dta] IN OUT.blk\n"
    "                                            a background from an image";
inline constexpr const char* kS16Usage =
    "  s16 info FILE.s16...                      format and frame sizes";
inline constexpr const char* kSpriteUsage =
    "  sprite info FILE                          format, frames and their sizes\n"
    "  sprite export FILE OUTDIR [--palette P] [--overwrite]\n"
    "                                            each frame as NAME_000.png ...; a file\n"
    "      in OUTDIR that holds another picture is replaced only with --overwrite\n"
    "  sprite create [--format c16|s16|spr] [--565] [--palette P] FRAME.png... OUT\n"
    "                                            a sprite of the pictures";
