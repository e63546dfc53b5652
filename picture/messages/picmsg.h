// Numbered messages of the picture library.
//
// The picture library reports its failures by message number: PICMSG puts
// the message's lines into the message buffer, the caller fills any "$"
// fields (MSGINT) and issues the message with a severity (MSGUSE). Numbers
// -1001 to -1013 belong to the picture devices and zoom, -2001 to -2013 to
// the views and drawing attributes, -3001 to -3009 to the symbol routines.
#pragma once

namespace trevan {

// Puts the lines of message `number` into the message buffer. An illegal
// number puts "ILLEGAL MESSAGE NUMBER" and the number and stops the program
// as a system error of PICMSG.
void PICMSG(int number);

}  // namespace trevan
