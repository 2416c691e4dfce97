#include "ui/text/text_drawer.h"

TextDrawer::~TextDrawer() = default;
