/*
 * Declares one function that takes nothing and reports no outcome.
 */
#pragma once

void AddRecords();
