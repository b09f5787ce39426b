#pragma once

// The page module's entry points. Each hands back JSON text that stays valid until the next call.
extern "C" {

// Room for `length` bytes that the page writes before its next call.
char *trimora_input(int length);
const char *trimora_full_form();
const char *trimora_plain_form();
const char *trimora_start(int plain);
const char *trimora_click(int row, int column);
const char *trimora_panel_source();
// The input holds the path, then the words the page has for why (`problem` 0: missing).
const char *trimora_picture_failure(int plain, int problem, int pathLength, int wordsLength);

} // extern "C"
