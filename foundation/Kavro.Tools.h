#pragma once

// Hourglass and default cursor around a unit of work; each processes pending events once.
void CursorEspera();
void CursorNormal();
