#pragma once

// The boot scene "Boot": the persistent UI root with the screen manager, the four screens, the
// fade, the back-key listeners, the sound player and the games service glue.
void BuildBootScene();
