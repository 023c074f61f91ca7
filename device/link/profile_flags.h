#pragma once

#include <cstdint>
#include <string_view>

#include "palvex.pb.h"

namespace palvex {

// Bit 7 of Pattern.Profile.flags, the "G" of the letter code: the PC sets it on every
// profile it sends, beside the display bits.
inline constexpr int32_t kProfileBaseFlag = 128;

// Profile flags from their letter code: F, D, C, R, S the display bits, G bit 7, g rotation
// detection off; other characters set nothing.
constexpr int32_t profileFlagsFromLetters(std::string_view letters) {
    int32_t flags = 0;
    for (char c : letters) {
        switch (c) {
            case 'F':
                flags |= PROFILE_DISPLAY_F;
                break;
            case 'D':
                flags |= PROFILE_DISPLAY_D;
                break;
            case 'C':
                flags |= PROFILE_DISPLAY_C;
                break;
            case 'R':
                flags |= PROFILE_DISPLAY_R;
                break;
            case 'S':
                flags |= PROFILE_DISPLAY_S;
                break;
            case 'G':
                flags |= kProfileBaseFlag;
                break;
            case 'g':
                flags |= PROFILE_DISABLE_ROTATE_DETECT;
                break;
            default:
                break;
        }
    }
    return flags;
}

}  // namespace palvex
