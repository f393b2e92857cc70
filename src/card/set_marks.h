/*
 * Declares the mark-entry command, which asks for its record itself.
 */
#pragma once

void SetMarks();
