#pragma once

// Marks a fixed text for Qt's translation tools, which know the macro by its name. The file reader
// knows nothing of Qt: whoever shows such a text translates it, in the context named here.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif
