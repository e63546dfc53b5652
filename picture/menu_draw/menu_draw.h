// Drawing of the picture menus: the button panels, the word list and the
// text-input strip.
//
// The menus draw into segments of their own: the word list into one
// segment, further segments numbered by purpose from 100 upwards. A new
// picture starts the numbering again and forgets the word list.
#pragma once

namespace trevan {

// The next free menu segment number := 100.
void restartMenuSegments();
// The word list's segment is marked as gone and the words' numbering restarts at 1.
void forgetWordList();

}  // namespace trevan
