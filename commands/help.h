// The help table and the help command.
//
// helpText holds heading lines (a command and its operands) and description
// lines (starting with a blank) that describe the heading or headings right
// above them; an empty pointer ends the table. The bare help command lists the
// first word of every heading; help with an operand finds the first line that
// starts with the operand and prints it with its description.
#pragma once

// Defined in help.cpp.
extern const char* const helpText[];

// Prints the help for topic (any prefix of a heading), or the command list
// when topic is empty or matches nothing.
void PrintHelp(const char* topic);
// The help command: the topic is inputToken[1].
void CmdHelp();
