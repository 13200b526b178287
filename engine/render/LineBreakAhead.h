#pragma once
// The first line broken in Japanese, Chinese, Korean or Thai makes ICU build what those
// languages' line breaking needs: its rules and a word dictionary (about two milliseconds
// for Japanese), in the middle of the first screen's drawing. PrepareLineBreaksAhead has
// that done on a thread of its own as soon as the game knows its language, while the
// rest of the first frame runs; ICU keeps what it built for every thread, and a text that
// needs it sooner waits inside ICU for the one build. Threads still running at exit are
// waited for.
#include <string_view>

namespace slant {

// `language` is a language tag ("ja", "zh-rCN", "th", ...); languages whose breaking
// needs nothing built beyond ICU's plain rules start nothing. Each kind is prepared once.
void PrepareLineBreaksAhead(std::string_view language);

}  // namespace slant
