### Mensagens comuns do Quorix Mail Repair: etapas do diário, erros da
### conferência do original e a pasta de saída.

## Etapas do diário

etapa-inicio = início
etapa-diagnostico = diagnóstico
etapa-reparo = reparação
etapa-validacao = validação
etapa-fim = fim
etapa-extracao = extração

## Conferência do original

erro-nao-encontrado = ficheiro não encontrado: { $caminho }
erro-nao-e-arquivo = não é um ficheiro: { $caminho }
erro-leitura = erro de leitura: { $erro }
erro-original-mudou = o original mudou durante o trabalho (SHA-256 { $antes } -> { $depois })

## Pastas

pasta-reparados = Reparados
