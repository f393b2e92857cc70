/*
 * Declares the dialogue command that marks one record as deleted.
 */
#pragma once

void DeleteRecord();
