#pragma once

#include <QString>

class TMainForm;

namespace palvex {

// Opens every window of the program in turn, lets it load, saves one PNG per
// window named after it into `folder`, and closes it again. Returns the number
// of pictures that could not be written.
int RunScreenshotTour(TMainForm& mainForm, const QString& folder);

}  // namespace palvex
