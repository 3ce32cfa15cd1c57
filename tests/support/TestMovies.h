#pragma once

#include <QString>

// Generates a small test movie with tools/make-test-movie.sh (every frame shows its number as a
// row of blocks) into the given folder and returns its path. Movies are made once per test run
// and kept by name.
QString MakeTestMovie(const QString& folder, const QString& name, const QString& kind = QStringLiteral("avi"),
                      const QString& size = QStringLiteral("320x240"),
                      const QString& rate = QStringLiteral("25"), int frames = 50);
