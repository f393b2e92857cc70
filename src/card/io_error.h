#pragma once

// The one line that reports a failed file operation of a command.
void SayIoError();
