/*
 * Declares the menu command that lists the register, sorted if asked.
 */
#pragma once

void ViewDatabase();
