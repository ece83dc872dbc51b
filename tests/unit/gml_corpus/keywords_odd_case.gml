// Keywords are lower case; these are variables
Begin = 1;
End = 2;
Then = 3;
If = 4;
REPEAT = If + Then;
