#define save_game
// save_game(filename)
var f, i;
f = file_text_open_write(argument0);
file_text_write_real(f, global.level);
file_text_writeln(f);
file_text_write_string(f, global.player_name);
file_text_writeln(f);
for (i = 0; i < 10; i += 1)
{
    file_text_write_real(f, global.highscore[i]);
    file_text_writeln(f);
}
file_text_close(f);

#define load_game
var f, i;
if (!file_exists(argument0)) { show_message("No save file found!"); exit; }
f = file_text_open_read(argument0);
global.level = file_text_read_real(f);
file_text_readln(f);
global.player_name = file_text_read_string(f);
file_text_readln(f);
i = 0;
while (!file_text_eof(f))
{
    global.highscore[i] = file_text_read_real(f);
    file_text_readln(f);
    i += 1;
}
file_text_close(f);

#define options_save
ini_open("options.ini");
ini_write_real("audio", "volume", global.volume);
ini_write_string('player', 'name', global.player_name);
ini_close();

#define options_load
ini_open("options.ini")
global.volume = ini_read_real("audio", "volume", 1)
global.fullscreen = ini_read_real("video", "fullscreen", false)
ini_close()
window_set_fullscreen(global.fullscreen)
