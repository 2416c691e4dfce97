// The text drawer: the label class through which a font asset's text is
// drawn. Least form: a label without a sprite allocator; its drawing comes
// with the drawer itself.
#pragma once

#include "ui/text/text_label.h"

class TextDrawer : public TextLabel {
 public:
  // TextDrawerInit without a sprite allocator.
  TextDrawer() = default;
  ~TextDrawer() override;
};
