// 2D arrays
var i, j;
for (i = 0; i < 10; i += 1)
    for (j = 0; j < 10; j += 1)
        grid[i, j] = 0;

grid[2,3] = 1;
grid[ 4 , 5 ] = grid[2,3] + 1;
global.map[0,0] = "start";
if grid[i-1, j-1] == 0 then grid[i-1,j-1] = choose(1,2,3);
total = 0;
for (i=0;i<10;i+=1) { for (j=0;j<10;j+=1) { total += grid[i,j]; } }
neighbours = grid[x div 16 + 1, y div 16] + grid[x div 16 - 1, y div 16]
