/*
 * Declares the viewing command, which asks for its record itself.
 */
#pragma once

void ViewRecord();
