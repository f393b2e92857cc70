/*
 * Declares one function, which takes nothing from its caller and returns nothing.
 */
#pragma once

void ExportRecord();
