/*
 * Joins the batch lines into one string for the caller to write; R:\ORB gives R:, then cd R:\ORB,
 * then orb.
 */
#include "config/wrapper_batch.h"

namespace orb {

std::string wrapperBatchText(const std::string& runDirectory) {
  std::string text;
  // In DOS, cd does not switch the current drive, hence the drive line before it.
  for (const std::string& line : {std::string("echo off"), std::string("cls"),
                                  std::string("echo Loading Orbisel ..."), runDirectory.substr(0, 2),
                                  "cd " + runDirectory, std::string("orb")})
    text += line + "\r\n";
  return text;
}

}  // namespace orb
