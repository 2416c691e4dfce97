// Letter case of a NUL-terminated UTF-8 text, changed in place. ASCII
// letters and the Latin-1 letters 192..254 change (never 215 and 247, and
// the sharp s 223 stays); every other character is left as it is.
#pragma once

void Utf8ToUpperInPlace(char* text);
void Utf8ToLowerInPlace(char* text);
// Upper case at the start and after every space byte (0x20), lower case
// everywhere else.
void Utf8ToTitleCaseInPlace(char* text);
