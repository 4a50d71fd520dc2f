#pragma once

// Fixed facts about the program, the same on every platform and every run.
namespace scrivlet {

inline constexpr char kProductName[] = "Scrivlet";
inline constexpr char kVersion[] = "0.1.0";
inline constexpr int kVersionMajor = 0;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionPatch = 0;
inline constexpr char kPackageName[] = "scrivlet";

// Keys everything that must stay the same from launch to launch: the web view's data folder and
// the single-instance names.
inline constexpr char APP_IDENTIFIER[] = "7D2E9A41-5B3C-4F80-9E16-A4C05B7D3E92.Scrivlet";

}  // namespace scrivlet
