#pragma once

#include <QFont>
#include <QString>
#include <utility>
#include <vector>

// The windows' font: the desktop's default sans-serif, 11 pixels high.
QFont ProgramFont();

// The windows place their texts at fixed spots, measured for a narrower font than the desktop's
// usual sans-serif. Returns the largest horizontal stretch of `font`, in percent and at most 100,
// at which every text is narrower than the width paired with it; 100 if none ever fits.
int FittingStretch(QFont font, const std::vector<std::pair<QString, int>>& textsAndWidths);

class QLabel;

// Shows `text` on a one-line label of fixed width: whole when it fits, otherwise shortened around
// an ellipsis where `mode` says, the whole text then in the label's tooltip (no tooltip when it
// fits). True when it was shortened.
bool ShowFitting(QLabel& label, const QString& text, Qt::TextElideMode mode);
