#pragma once

#include <QString>
#include <functional>

// Generates a small test movie with tools/make-test-movie.sh (every frame shows its number as a
// row of blocks) into the given folder and returns its path. Movies are made once per test run
// and kept by name; with a movie cache (below) they are made once into it and copied from there.
QString MakeTestMovie(const QString& folder, const QString& name, const QString& kind = QStringLiteral("avi"),
                      const QString& size = QStringLiteral("320x240"),
                      const QString& rate = QStringLiteral("25"), int frames = 50);

class QImage;
class QRect;

// Reads the frame number a test movie shows in the given area of a picture: block i of the row
// across its top is black when bit i is set. Returns -1 when a block is neither clearly black nor
// clearly white.
int ReadFrameNumber(const QImage& image, const QRect& area);

// The folder that keeps the movies made for the tests across test processes
// ($ZARVIO_TEST_MOVIES), empty when there is none. With $ZARVIO_TEST_MOVIES_READY=1 the cache
// holds every movie the tests need and none may be made: a ThreadSanitizer build cannot start the
// tools that make them (its runtime aborts on the fork), so a missing one fails the test instead.
QString TestMovieCache();
bool TestMoviesReady();

// The cached copy of `name`, made there by `make` (which writes the path it is given and says
// whether it did) unless it already is; then copied to `path`. Without a cache, `make` writes
// `path` itself. Throws when the movie cannot be made or, with a ready cache, is missing.
void MakeCachedMovie(const QString& path, const QString& name,
                     const std::function<bool(const QString&)>& make);
